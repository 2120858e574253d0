/*
 * Translates grades to their stored names and back through one table, so that both directions
 * agree.
 */
#include "history/ResultGrade.h"

#include <array>
#include <utility>

namespace lumitra::history {
namespace {

constexpr std::array<std::pair<ResultGrade, std::string_view>, 3> kKeys = {
    {{ResultGrade::Good, "good"}, {ResultGrade::Fair, "fair"}, {ResultGrade::Poor, "poor"}}};

} // namespace

std::string_view resultGradeKey(ResultGrade grade)
{
    for (const auto& [value, key] : kKeys)
        if (value == grade)
            return key;
    // Reached only by a value outside the table; the lowest grade then stands in, so the result is
    // never empty.
    return "poor";
}

std::optional<ResultGrade> resultGradeFromKey(std::string_view key)
{
    for (const auto& [value, known] : kKeys)
        if (known == key)
            return value;
    return std::nullopt;
}

} // namespace lumitra::history
