#pragma once

#include <string_view>

namespace lumitra {

class UserDefaults;

class UserDefaults;

namespace SupportKey {
inline constexpr std::string_view kFirstTimeNoteShown = "pleaseNoteShown";
}

namespace Utils {

// Whether the one-time usage notice has been shown: anything stored under
// "pleaseNoteShown" counts, even false.
bool hasFirstTimeNotePopup(UserDefaults& defaults);
// Records that it has been shown; never cleared.
void setFirstTimeNotePopup(UserDefaults& defaults);

} // namespace Utils
} // namespace lumitra
