#pragma once

#include <string_view>

namespace lumitra::platform::foundation {

// The lines of a text, as std::getline gives them (split at each '\n',
// which is not part of the line; none after a final newline), without
// copying any: each is a view into the text.
class TextLines {
public:
    explicit TextLines(std::string_view text) : rest_(text) {}

    bool next(std::string_view& line)
    {
        if (rest_.empty())
            return false;
        const auto newline = rest_.find('\n');
        line = rest_.substr(0, newline);
        rest_.remove_prefix(newline == std::string_view::npos ? rest_.size() : newline + 1);
        return true;
    }

private:
    std::string_view rest_;
};

} // namespace lumitra::platform::foundation
