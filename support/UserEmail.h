#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::support {


namespace SupportKey {
inline constexpr std::string_view kEmail = "email";
}

// The user's own e-mail address, kept on this machine only.
namespace UserEmail {

// Stores the address trimmed of blanks and tabs at both ends (line breaks
// stay), letter case as given.
void set(history::UserDefaults& defaults, std::string_view email);
// Whether anything is stored under "email".
bool has(history::UserDefaults& defaults);
// The stored text; nullopt when absent or not a text.
std::optional<std::string> get(history::UserDefaults& defaults);
void remove(history::UserDefaults& defaults);

// The text without blanks and tabs at either end.
std::string trimBlanksAndTabs(std::string_view text);

} // namespace UserEmail
} // namespace lumitra::support
