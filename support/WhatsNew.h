#pragma once

#include <string>

namespace lumitra {

class AlertPresenter;
class ReleaseNotesSource;

namespace Utils {

inline constexpr const char* kReleaseNotesOfflineText =
    "Internet access is required to see version updates. Please try again when this computer is online.";

// "What's new in v2.1:" for the short version 2.1.
std::string whatsNewTitle(const std::string& shortVersion);

// Asks the source for the release notes and shows them, or the offline text
// when there are none, in a notice pop-up under the what's-new title. No
// source counts as no network. Without a presenter the pop-up goes to the
// one in front when the answer comes.
void showReleaseNotes(ReleaseNotesSource* source, const std::string& shortVersion, const std::string& storeIdentifier,
                      AlertPresenter* presenter = nullptr);

} // namespace Utils
} // namespace lumitra
