#pragma once

#include <string_view>

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::support {


namespace SupportKey {
inline constexpr std::string_view kFirstTimeNoteShown = "pleaseNoteShown";
}

namespace FirstTimeNote {

// Whether the one-time usage notice has been shown: anything stored under
// "pleaseNoteShown" counts, even false.
bool wasShown(history::UserDefaults& defaults);
// Records that it has been shown; never cleared.
void setShown(history::UserDefaults& defaults);

} // namespace FirstTimeNote
} // namespace lumitra::support
