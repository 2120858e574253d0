#pragma once

#include <string_view>

namespace lumitra::platform::mail {

// Whether an address typed by the user is one: the whole text is
// name@domain.tld, the name of letters, digits and ._%+-, the domain of
// letters, digits, dots and hyphens, the last part two to four letters;
// letter case does not matter.
bool isEmailAddress(std::string_view email);

} // namespace lumitra::platform::mail
