/*
 * Asks the user for a rating and passes the outcome back to the RatingPrompt. installRatingAsker()
 * gives the prompt a callback that queues a RatingDialog on the event loop; the dialog only
 * records which button was pressed, and the handler of its finished signal opens the review page
 * and reports the answer. A shared QPointer links the callback, the queued step and that handler,
 * so that one dialog is open at a time. The prompt is captured by reference and must outlive the
 * callback and any open dialog.
 */
#include "app/support/RatingDialog.h"

#include "app/shared/Translated.h"

#include "app/shared/ButtonStyle.h"
#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "app/shared/ImageResources.h"
#include "platform/foundation/Log.h"
#include "platform/ui/qt/QtAlertPresenter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace lumitra::app {
namespace {

// Filled for the prominent button, outlined for the others.
QString buttonSheet(const platform::ui::Palette& palette, bool prominent)
{
    return prominent ? ButtonStyle::filled(palette, 19) : ButtonStyle::outlined(palette, 19, 1, QStringLiteral("0px 9px"));
}

} // namespace

RatingDialog::RatingDialog(const platform::ui::Palette& colours, QWidget* parent) : QDialog(parent), palette_(colours)
{
    setObjectName(QStringLiteral("RatingDialog"));
    setWindowTitle(_q(kTitle));
    setFixedWidth(300);
    setAutoFillBackground(true);
    // palette() is the widget's own Qt palette, while palette_ holds the application's colours.
    // The copy changes the window colour alone and keeps the other roles.
    QPalette white = palette();
    white.setColor(QPalette::Window, platform::ui::qColour(palette_.background));
    setPalette(white);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(ImageResources::appIcon(56));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto* title = new QLabel(_q(kTitle), this);
    title->setFont(AppFonts::medium(18));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* message = new QLabel(_q(kMessage), this);
    message->setFont(AppFonts::regular(14));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    QPalette grey = message->palette();
    grey.setColor(QPalette::WindowText, platform::ui::qColour(palette_.textBody));
    message->setPalette(grey);
    layout->addWidget(message);
    layout->addSpacing(6);

    auto addButton = [&](const char* text, bool prominent, support::RatingPrompt::Answer answer) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setFont(prominent ? AppFonts::medium(16) : AppFonts::regular(16));
        button->setStyleSheet(buttonSheet(palette_, prominent));
        button->setCursor(Qt::PointingHandCursor);
        // QDialog makes its push buttons auto-default, so Return could choose an answer nobody
        // meant to give. With this off for all three, the dialog has no default button.
        button->setAutoDefault(false);
        button->setFixedHeight(40);
        connect(button, &QPushButton::clicked, this, [this, answer] {
            // Stored before accept(), because accept() emits finished and the handler in
            // installRatingAsker() reads answer() there.
            answer_ = answer;
            accept();
        });
        layout->addWidget(button);
        return button;
    };
    rate_ = addButton(_(kRateButton), true, support::RatingPrompt::Answer::Rate);
    later_ = addButton(_(kLaterButton), false, support::RatingPrompt::Answer::Later);
    never_ = addButton(_(kNeverButton), false, support::RatingPrompt::Answer::Never);
    // Escape and the window's close button leave the answer at "later".
    connect(this, &QDialog::rejected, this, [this] { answer_ = support::RatingPrompt::Answer::Later; });
}

QPushButton* RatingDialog::button(support::RatingPrompt::Answer answer) const
{
    switch (answer) {
    case support::RatingPrompt::Answer::Rate: return rate_;
    case support::RatingPrompt::Answer::Later: return later_;
    case support::RatingPrompt::Answer::Never: return never_;
    }
    // Reached only by a value outside the enumeration; the switch covers every named answer.
    return nullptr;
}

void installRatingAsker(support::RatingPrompt& prompt, RatingAsker asker)
{
    // Defaults are filled in before the asker is copied into the callback, so window and openUrl
    // can be called below without a check. onShown and colours may stay empty and are tested where
    // they are used.
    if (!asker.window)
        asker.window = [] { return platform::ui::QtAlertPresenter::defaultFrontWindow(); };
    if (!asker.openUrl)
        asker.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // The question on the screen, if any: it is asked once at a time.
    auto open = std::make_shared<QPointer<RatingDialog>>();
    prompt.setAsker([&prompt, asker, open] {
        if (*open || !QCoreApplication::instance())
            return;
        // Asked in the middle of a launch or a finished measurement: show it
        // once that step is over.
        QTimer::singleShot(0, QCoreApplication::instance(), [&prompt, asker, open] {
            // Checked again because two requests can both pass the first test before the event
            // loop runs. The first queued step opens the dialog and the second stops here.
            if (*open)
                return;
            auto* dialog = new RatingDialog(asker.colours ? asker.colours->palette() : platform::ui::Palette::light(), asker.window());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            // Blocks input to the parent window only. open() below returns at once, so the answer
            // arrives through finished.
            dialog->setWindowModality(Qt::WindowModal);
            *open = dialog;
            // Deletion on close is deferred, so the dialog can still be read here. The pointer is
            // cleared by hand for the same reason: until the deletion, a new request would find it
            // set and be dropped.
            QObject::connect(dialog, &QDialog::finished, dialog, [&prompt, asker, dialog, open] {
                *open = nullptr;
                support::RatingPrompt::Answer answer = dialog->answer();
                if (answer == support::RatingPrompt::Answer::Rate) {
                    const std::string& address = asker.reviewPageAddress;
                    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
                    // A text without a scheme, such as "review/page", parses as a valid URL but is
                    // relative, so it needs its own test.
                    if (address.empty() || !url.isValid() || url.isRelative()) {
                        LUMITRA_WARNING("rating: the review address \"%s\" is not usable; asking again later",
                                        address.c_str());
                        answer = support::RatingPrompt::Answer::Later;
                    } else if (!asker.openUrl(url)) {
                        LUMITRA_WARNING("rating: cannot open %s; asking again later", address.c_str());
                        answer = support::RatingPrompt::Answer::Later;
                    }
                }
                // Reported after the page was tried, so a "Rate" that led nowhere reaches the
                // prompt as "Later".
                prompt.answer(answer);
            });
            dialog->open();
            if (asker.onShown)
                asker.onShown(*dialog);
        });
    });
}

} // namespace lumitra::app
