#pragma once

#include <string>
#include <string_view>

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::support {


namespace SupportKey {
inline constexpr std::string_view kLastLaunchedVersion = "releaseNotesLastVersion";
}

// How this launch relates to the last one: the first launch of all, or a
// launch of another version than last time. Kept in the user defaults.
struct LaunchVersion {
    bool firstLaunch = false;
    bool versionChanged = false;

    // Compares the version stored at the last launch with `current` and
    // stores `current` for the next launch.
    static LaunchVersion record(history::UserDefaults& defaults, const std::string& current);

    // Not the first launch, and the version changed: time for the what's-new pop-up.
    bool releaseNotesDue() const { return !firstLaunch && versionChanged; }
};

} // namespace lumitra::support
