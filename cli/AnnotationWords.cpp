/*
 * Words annotation refusals and shortens notes for the command line. The two functions are
 * independent and keep no state: one maps a refusal's problem and subject to a translated
 * sentence, the other cuts a note by UTF-8 characters rather than bytes.
 */
#include "cli/AnnotationWords.h"

#include "platform/foundation/Translation.h"

namespace lumitra::cli {

std::string annotationRefusalText(const history::AnnotationRefusal& refusal)
{
    using history::AnnotationProblem;
    // The pattern is translated when it is used, so the literals passed in are marked with N_ to
    // be found for translation.
    const auto aboutLabel = [&](const char* pattern) { return withValues(_(pattern), {refusal.subject}); };
    switch (refusal.problem) {
    case AnnotationProblem::NotUtf8:
        // An empty subject means that the note is at fault; otherwise it is a label. The label is
        // not quoted here, as its bytes are not valid text.
        return refusal.subject.empty() ? _("the note is not UTF-8 text") : _("a label is not UTF-8 text");
    case AnnotationProblem::ControlCharacter:
        return refusal.subject.empty() ? _("the note holds a control character (only line breaks and tabs may be in it)")
                                       : aboutLabel(N_("the label '%1' holds a line break or another control character"));
    case AnnotationProblem::NoteTooLong:
        return withValues(_("the note is longer than %1 characters"), {std::to_string(history::kNoteMaxCharacters)});
    case AnnotationProblem::EmptyLabel: return _("an own label is empty");
    case AnnotationProblem::LabelTooLong:
        return withValues(_("the label '%1' is longer than %2 characters"),
                          {refusal.subject, std::to_string(history::kCustomLabelMaxCharacters)});
    case AnnotationProblem::LabelHasComma: return aboutLabel(N_("the label '%1' holds a comma"));
    case AnnotationProblem::SpecifiedLabel: return aboutLabel(N_("the label '%1' is one of the labels; give it without --own"));
    case AnnotationProblem::RepeatedLabel: return aboutLabel(N_("the label '%1' is given twice"));
    case AnnotationProblem::TooManyLabels:
        return withValues(_("a record takes at most %1 own labels"), {std::to_string(history::kCustomLabelMaxCount)});
    }
    // Reached only for a problem that no case above handles.
    return _("the note or a label cannot be stored");
}

std::string noteGlimpse(const std::string& note, std::size_t characters)
{
    // Without a line break find() gives npos, and substr() then takes the whole note.
    const std::string line = note.substr(0, note.find('\n'));
    std::size_t counted = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        // A character starts at every byte that is no UTF-8 continuation.
        if ((static_cast<unsigned char>(line[at]) & 0xC0) == 0x80)
            continue;
        // Cutting at the first byte of the character after the last one wanted never splits a
        // character. With 3 characters, "abcdef" is cut at 'd' to "abc" plus the ellipsis, while
        // "abc" stays whole.
        if (counted++ == characters)
            return line.substr(0, at) + "\xE2\x80\xA6";
    }
    // The ellipsis also marks dropped lines: a first line "Tea" followed by more is shown with
    // one, even if it is short. A note that ends in a line break gets it too.
    return line.size() < note.size() ? line + "\xE2\x80\xA6" : line;
}

} // namespace lumitra::cli
