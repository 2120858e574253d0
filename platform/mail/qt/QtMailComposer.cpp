/*
 * Opens compose windows one at a time and finds out whether the desktop has a mail client to hand
 * a mail to. The window owns the message and its completion from then on and deletes itself; only
 * a guarded pointer to it is kept here.
 */
#include "platform/mail/qt/QtMailComposer.h"

#include "platform/ui/qt/QtAlertPresenter.h"

#include <QProcess>

namespace lumitra::platform::mail {

QtMailComposer::QtMailComposer(const ui::ColourSchemeInUse& colours, MailClientTools tools, std::function<QWidget*()> frontWindow)
    : colours_(colours), tools_(std::move(tools)),
      frontWindow_(frontWindow ? std::move(frontWindow) : std::function<QWidget*()>(&ui::QtAlertPresenter::defaultFrontWindow))
{
}

QString QtMailComposer::mailtoHandler() const
{
    if (tools_.xdgMime.isEmpty())
        return {};
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.start(tools_.xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                                 QStringLiteral("x-scheme-handler/mailto")});
    // The query blocks the calling thread, for about three seconds at most before it is killed;
    // the second wait reaps the process before its object is destroyed.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

bool QtMailComposer::canSendMail() const { return !tools_.xdgEmail.isEmpty() && !mailtoHandler().isEmpty(); }

void QtMailComposer::compose(MailMessage message, Completion completion)
{
    // A window that has reported may still await deletion, so its existence alone does not count
    // as busy.
    if (window_ && !window_->hasReported()) {
        window_->raise();
        window_->activateWindow();
        if (completion)
            completion(MailComposeResult::Failed, "another mail is being composed");
        return;
    }
    auto* window = new MailComposeWindow(std::move(message), tools_, std::move(completion), colours_.palette(), frontWindow_());
    window_ = window;
    window->show();
    window->raise();
}

} // namespace lumitra::platform::mail
