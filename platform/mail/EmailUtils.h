#pragma once

#include <string_view>

namespace lumitra {

// Checks addresses typed by the user. Holds no state.
class EmailUtils {
public:
    // True when the whole text is name@domain.tld: the name of letters,
    // digits and ._%+-, the domain of letters, digits, dots and hyphens, the
    // last part two to four letters; letter case does not matter.
    bool isEmailWithEmail(std::string_view email) const;
};

} // namespace lumitra
