#pragma once

#include <optional>
#include <string_view>

namespace lumitra::history {

// How far a stored result can be trusted, as the measurement graded it.
enum class ResultGrade { Good, Fair, Poor };

// The grade's stored and exported name: "good", "fair", "poor".
std::string_view resultGradeKey(ResultGrade grade);
// None for any other text (a grade a later version adds).
std::optional<ResultGrade> resultGradeFromKey(std::string_view key);

} // namespace lumitra::history
