#pragma once

#include <string_view>

namespace lumitra::platform::foundation {

// The text without the given blank characters at either end.
inline std::string_view trimmed(std::string_view text, std::string_view blanks)
{
    // A loop rather than find_first_not_of, which looks up each character
    // with a call of its own: traces trim every number they read.
    const auto blank = [&](char c) {
        for (const char b : blanks)
            if (c == b)
                return true;
        return false;
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace lumitra::platform::foundation
