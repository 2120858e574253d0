#pragma once

#include "app/support/HealthPermissionSheet.h"
#include "platform/ui/ColourSchemeInUse.h"
#include "platform/health/HealthPermissionPrompt.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>

class QWidget;

namespace lumitra::app {


// The health store's permission question as a modal sheet. The store asks
// on its own worker thread and waits for the answer: the question is
// handed to the GUI thread, which shows the sheet, and the worker blocks
// until the user has answered. Create it on the GUI thread.
class QtHealthPermissionPrompt final : public platform::health::HealthPermissionPrompt {
public:
    // `window` names the window the sheet goes over; by default the front one.
    // The sheet is drawn in the scheme in use when it opens.
    explicit QtHealthPermissionPrompt(const platform::ui::ColourSchemeInUse& colours, std::function<QWidget*()> window = {});
    ~QtHealthPermissionPrompt() override;

    std::optional<std::vector<bool>> askToShare(const std::vector<std::string>& typeIdentifiers) override;

    // The sheet on the screen now, if any (GUI thread).
    HealthPermissionSheet* openSheet() const { return sheet_; }

private:
    std::optional<std::vector<bool>> askOnGuiThread(const std::vector<std::string>& typeIdentifiers);

    const platform::ui::ColourSchemeInUse& colours_;
    std::function<QWidget*()> window_;
    QObject context_; // lives on the GUI thread
    QPointer<HealthPermissionSheet> sheet_;
    // Set when the application quits: questions then go unanswered.
    std::atomic<bool> closing_{false};
};

} // namespace lumitra::app
