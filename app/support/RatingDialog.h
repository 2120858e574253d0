#pragma once

#include "platform/ui/ColourSchemeInUse.h"

#include "support/RatingPrompt.h"
#include "platform/foundation/Translation.h"

#include <QDialog>

#include <functional>
#include <string>

class QPushButton;
class QUrl;

namespace lumitra::app {

// The rating question: rate Lumitra now, be reminded later, or never be
// asked again. Closing it counts as "later".
class RatingDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitle = N_("Rate Lumitra");
    static constexpr const char* kMessage = N_("If you enjoy using Lumitra, would you mind taking a moment to rate it? "
                                            "It won't take more than a minute. Thanks for your support!");
    static constexpr const char* kRateButton = N_("Rate Lumitra");
    static constexpr const char* kLaterButton = N_("Remind me later");
    static constexpr const char* kNeverButton = N_("No, Thanks");

    explicit RatingDialog(const platform::ui::Palette& palette, QWidget* parent = nullptr);

    support::RatingPrompt::Answer answer() const { return answer_; }
    QPushButton* button(support::RatingPrompt::Answer answer) const;

private:
    const platform::ui::Palette& palette_;
    QPushButton* rate_ = nullptr;
    QPushButton* later_ = nullptr;
    QPushButton* never_ = nullptr;
    support::RatingPrompt::Answer answer_ = support::RatingPrompt::Answer::Later;
};

// Makes the prompt ask with a RatingDialog over the front window. "Rate"
// opens the review address of the application settings with `openUrl`; when
// that address is missing or cannot be opened, the answer counts as "later"
// so that the user is asked again.
struct RatingAsker {
    std::function<QWidget*()> window;             // default: the front window
    std::function<bool(const QUrl&)> openUrl;     // default: QDesktopServices::openUrl
    std::function<void(RatingDialog&)> onShown;   // the dialog is on the screen (tests)
    std::string reviewPageAddress;                // where "Rate" goes
    const platform::ui::ColourSchemeInUse* colours = nullptr; // what the dialog is drawn in; default: light
};
void installRatingAsker(support::RatingPrompt& prompt, RatingAsker asker = {});

} // namespace lumitra::app
