#include "cli/AnnotationWords.h"

namespace lumitra::cli {

std::string annotationRefusalText(const history::AnnotationRefusal& refusal)
{
    using history::AnnotationProblem;
    const std::string label = "the label '" + refusal.subject + "'";
    switch (refusal.problem) {
    case AnnotationProblem::NotUtf8:
        return (refusal.subject.empty() ? std::string("the note") : std::string("a label")) + " is not UTF-8 text";
    case AnnotationProblem::ControlCharacter:
        return refusal.subject.empty() ? "the note holds a control character (only line breaks and tabs may be in it)"
                                       : label + " holds a line break or another control character";
    case AnnotationProblem::NoteTooLong:
        return "the note is longer than " + std::to_string(history::kNoteMaxCharacters) + " characters";
    case AnnotationProblem::EmptyLabel: return "an own label is empty";
    case AnnotationProblem::LabelTooLong:
        return label + " is longer than " + std::to_string(history::kCustomLabelMaxCharacters) + " characters";
    case AnnotationProblem::LabelHasComma: return label + " holds a comma";
    case AnnotationProblem::SpecifiedLabel:
        return label + " is one of the labels; give it without --own";
    case AnnotationProblem::RepeatedLabel: return label + " is given twice";
    case AnnotationProblem::TooManyLabels:
        return "a record takes at most " + std::to_string(history::kCustomLabelMaxCount) + " own labels";
    }
    return "the note or a label cannot be stored";
}

std::string noteGlimpse(const std::string& note, std::size_t characters)
{
    const std::string line = note.substr(0, note.find('\n'));
    std::size_t counted = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        // A character starts at every byte that is no UTF-8 continuation.
        if ((static_cast<unsigned char>(line[at]) & 0xC0) == 0x80)
            continue;
        if (counted++ == characters)
            return line.substr(0, at) + "\xE2\x80\xA6";
    }
    return line.size() < note.size() ? line + "\xE2\x80\xA6" : line;
}

} // namespace lumitra::cli
