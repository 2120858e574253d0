#pragma once
#include "platform/foundation/Translation.h"

#include <optional>
#include <string>

namespace lumitra::lifecycle {
class AppContext;
} // namespace lumitra::lifecycle

namespace lumitra::support {
class ReleaseNotesSource;
} // namespace lumitra::support

namespace lumitra::platform::ui {
class AlertPresenter;
} // namespace lumitra::platform::ui

namespace lumitra::app {


// The what's-new pop-up: the store's release notes of this version under its
// title, or the offline text.
namespace WhatsNewView {

inline constexpr const char* kOfflineText =
    N_("Internet access is required to see version updates. Please try again when this computer is online.");

// "What's new in v2.1:" for the short version 2.1.
std::string title(const std::string& shortVersion);

// The pop-up for the context's version, from its release-notes source (none:
// the offline text), with its presenter.
void show(lifecycle::AppContext& context);

// Asks the source and shows its answer as information: the store's notes,
// else those that came with the application, else the offline text as a
// warning. Without a presenter the answer is only logged.
void show(support::ReleaseNotesSource* source, const std::string& shortVersion, const std::string& storeIdentifier,
          platform::ui::AlertPresenter* presenter, std::optional<std::string> bundled = std::nullopt);

} // namespace WhatsNewView
} // namespace lumitra::app
