#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumitra::tuning {

// Where each element of a document's top-level "results" list starts, and
// where each key of an element that is an object starts (at its opening
// quote), as byte offsets into the text. For a text that parses as JSON.
struct ElementOffsets {
    std::size_t start = 0;
    std::vector<std::pair<std::string, std::size_t>> keys; // as written, escapes left in

    std::size_t keyOffset(std::string_view key) const;
};

std::vector<ElementOffsets> resultsOffsets(std::string_view text);

} // namespace lumitra::tuning
