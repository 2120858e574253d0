#pragma once

#include "history/MeasurementRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::history {

// What the user adds to a measurement: the specified labels' flags, labels
// of their own and a note. Each edit gives the whole of it.
struct MeasurementAnnotation {
    MeasurementLabels labels{};
    std::vector<std::string> customLabels;
    std::string note;

    static MeasurementAnnotation of(const MeasurementRecord& record);
    bool operator==(const MeasurementAnnotation& other) const = default;
};

inline constexpr std::size_t kNoteMaxCharacters = 2000;
inline constexpr std::size_t kCustomLabelMaxCharacters = 40;
inline constexpr std::size_t kCustomLabelMaxCount = 10;

// Why a note or an own label cannot be stored; the app and the command line
// word it.
enum class AnnotationProblem {
    NotUtf8,          // the bytes are no UTF-8 text
    ControlCharacter, // a label with a line break or other control character; a note with one other than a line break or tab
    NoteTooLong,      // more than kNoteMaxCharacters
    EmptyLabel,       // a label of blanks alone
    LabelTooLong,     // more than kCustomLabelMaxCharacters
    LabelHasComma,    // the app's field lists labels separated by commas
    SpecifiedLabel,   // the name of a specified label (or "any", "none"): that is a flag
    RepeatedLabel,    // the same name twice, case aside
    TooManyLabels,    // more than kCustomLabelMaxCount
};

struct AnnotationRefusal {
    AnnotationProblem problem;
    std::string subject; // the label refused; empty for a note
};

// The note as stored: blanks and line breaks around it dropped. Nullopt,
// with `refusal`, when it cannot be stored.
std::optional<std::string> checkedNote(std::string_view text, AnnotationRefusal& refusal);
// The own labels as stored: each without blanks around it, in the order
// given. Nullopt, with `refusal`, when one cannot be stored.
std::optional<std::vector<std::string>> checkedCustomLabels(const std::vector<std::string>& names,
                                                            AnnotationRefusal& refusal);

// "hike, after coffee" as its names, without blanks around them, and back;
// blanks between two commas are no name.
std::vector<std::string> splitLabelList(std::string_view text);
std::string joinedLabelList(const std::vector<std::string>& names);

} // namespace lumitra::history
