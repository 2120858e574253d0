#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::cli {

// The one candidate a mistyped name is close to (a letter wrong, missing,
// extra or two swapped; two of those in a longer name), for "did you mean";
// none when no candidate is close or more than one is equally close.
std::optional<std::string> nearMiss(std::string_view given, const std::vector<std::string>& candidates);

// "; did you mean 'NAME'?" for the near miss, else "".
std::string didYouMean(std::string_view given, const std::vector<std::string>& candidates);

} // namespace lumitra::cli
