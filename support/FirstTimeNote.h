#pragma once

#include <string_view>

namespace lumitra {

namespace SupportKey {
inline constexpr std::string_view kFirstTimeNoteShown = "pleaseNoteShown";
}

namespace FirstTimeNote {

// Whether the one-time usage notice has been shown: anything stored under
// "pleaseNoteShown" counts, even false.
bool wasShown();
// Records that it has been shown; never cleared.
void setShown();

} // namespace FirstTimeNote
} // namespace lumitra
