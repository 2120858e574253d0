#include "app/support/QtHealthPermissionPrompt.h"

#include "app/support/HealthPermissionSheet.h"
#include "platform/foundation/Log.h"
#include "platform/ui/qt/QtAlertPresenter.h"
#include "platform/ui/qt/QtPalette.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace lumitra::app {

QtHealthPermissionPrompt::QtHealthPermissionPrompt(const platform::ui::ColourSchemeInUse& colours, std::function<QWidget*()> window)
    : colours_(colours), window_(std::move(window))
{
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, &context_, [this] {
            closing_ = true;
            if (sheet_)
                sheet_->reject();
        });
}

QtHealthPermissionPrompt::~QtHealthPermissionPrompt() = default;

std::optional<std::vector<bool>> QtHealthPermissionPrompt::askToShare(const std::vector<std::string>& typeIdentifiers)
{
    if (QThread::currentThread() == context_.thread())
        return askOnGuiThread(typeIdentifiers);
    // Nobody would answer once the application is going; a blocked worker
    // would hold up the health store's shutdown.
    if (closing_ || !QCoreApplication::instance() || QCoreApplication::closingDown())
        return std::nullopt;
    std::optional<std::vector<bool>> answers;
    // A question still queued when the application ends is dropped, which
    // releases the worker with no answer.
    QMetaObject::invokeMethod(
        &context_, [this, &typeIdentifiers] { return askOnGuiThread(typeIdentifiers); },
        Qt::BlockingQueuedConnection, &answers);
    return answers;
}

std::optional<std::vector<bool>> QtHealthPermissionPrompt::askOnGuiThread(
    const std::vector<std::string>& typeIdentifiers)
{
    if (closing_ || typeIdentifiers.empty())
        return std::nullopt;
    QWidget* window = window_ ? window_() : platform::ui::QtAlertPresenter::defaultFrontWindow();
    // The window behind the sheet is dimmed while it asks, as behind every
    // other sheet and pop-up.
    std::unique_ptr<QWidget> dimmer;
    if (window) {
        dimmer = std::make_unique<QWidget>(window);
        dimmer->setObjectName(QStringLiteral("healthSheetDimmer"));
        dimmer->setGeometry(window->rect());
        dimmer->setAutoFillBackground(true);
        QPalette shade = dimmer->palette();
        shade.setColor(QPalette::Window, platform::ui::qColour(colours_.palette().scrim));
        dimmer->setPalette(shade);
        dimmer->show();
        dimmer->raise();
    }
    HealthPermissionSheet sheet(typeIdentifiers, colours_.palette(), window);
    sheet_ = &sheet;
    if (window) {
        const QPoint centre = window->mapToGlobal(window->rect().center());
        sheet.move(centre - QPoint(sheet.width() / 2, sheet.height() / 2));
    }
    sheet.exec();
    sheet_ = nullptr;
    // The keyboard goes back to the window the sheet asked over.
    if (window && !closing_)
        window->activateWindow();
    const auto answers = sheet.answers();
    if (!answers)
        LUMITRA_DEBUG("health access: the sheet was closed without an answer");
    return answers;
}

} // namespace lumitra::app
