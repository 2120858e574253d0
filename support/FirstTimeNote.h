#pragma once

#include <string_view>

namespace lumitra {

namespace SupportKey {
inline constexpr std::string_view kFirstTimeNoteShown = "pleaseNoteShown";
}

namespace Utils {

// Whether the one-time usage notice has been shown: anything stored under
// "pleaseNoteShown" counts, even false.
bool hasFirstTimeNotePopup();
// Records that it has been shown; never cleared.
void setFirstTimeNotePopup();

} // namespace Utils
} // namespace lumitra
