/*
 * Checks and normalises the note and own labels a user attaches to a measurement, and turns a
 * label list into one line of text and back. Both checks first establish that the bytes are valid
 * UTF-8, because the later trimming, control and length steps work on bytes or count characters on
 * that footing. They stop at the first problem, describe it in the caller's refusal and return
 * nullopt; on success the refusal is left untouched. Nothing here keeps state between calls.
 */
#include "history/MeasurementAnnotation.h"

#include "history/ChartPeriod.h"

#include <algorithm>
#include <cctype>

namespace lumitra::history {
namespace {

// The number of characters of valid UTF-8 text; nullopt for any other bytes.
std::optional<std::size_t> utf8Characters(std::string_view text)
{
    // Counts code points, not visible glyphs: an "e" followed by a combining accent counts as two.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it.
        if (at + length > text.size())
            return std::nullopt;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past Unicode are no text.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by sequence length, so C0 80, which decodes to 0 in two bytes, falls
        // below 0x80 and is refused.
        if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return std::nullopt;
        at += length;
    }
    return characters;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool hasControl(std::string_view text, bool lineBreaksAllowed)
{
    return std::any_of(text.begin(), text.end(), [&](char c) {
        // Where char is signed, bytes of non-ASCII letters are negative and would count as below
        // 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (lineBreaksAllowed && (c == '\n' || c == '\t'))
            return false;
        return byte < 0x20 || byte == 0x7F;
    });
}

std::string caseFolded(std::string_view text)
{
    std::string folded(text);
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

} // namespace

MeasurementAnnotation MeasurementAnnotation::of(const MeasurementRecord& record)
{
    return {record.labels, record.customLabels, record.note};
}

std::optional<std::string> checkedNote(std::string_view text, AnnotationRefusal& refusal)
{
    const auto characters = utf8Characters(text);
    if (!characters) {
        refusal = {AnnotationProblem::NotUtf8, {}};
        return std::nullopt;
    }
    // A line break typed as Windows writes it is one.
    std::string note;
    for (char c : trimmed(text))
        if (c != '\r')
            note += c;
    if (hasControl(note, true)) {
        refusal = {AnnotationProblem::ControlCharacter, {}};
        return std::nullopt;
    }
    // The limit applies to the trimmed note. The count has a value, since dropping whole ASCII
    // characters leaves valid UTF-8 valid.
    if (*utf8Characters(note) > kNoteMaxCharacters) {
        refusal = {AnnotationProblem::NoteTooLong, {}};
        return std::nullopt;
    }
    // An empty note is a success, so callers must test the optional and not the text.
    return note;
}

std::optional<std::vector<std::string>> checkedCustomLabels(const std::vector<std::string>& names,
                                                            AnnotationRefusal& refusal)
{
    std::vector<std::string> labels;
    std::vector<std::string> folded;
    for (const std::string& given : names) {
        const auto refuse = [&](AnnotationProblem problem) {
            // The subject is the label as given, blanks included, and for NotUtf8 its bytes are
            // not valid text.
            refusal = {problem, given};
            return std::nullopt;
        };
        const auto characters = utf8Characters(given);
        if (!characters)
            return refuse(AnnotationProblem::NotUtf8);
        const std::string_view name = trimmed(given);
        if (name.empty())
            return refuse(AnnotationProblem::EmptyLabel);
        if (hasControl(name, false))
            return refuse(AnnotationProblem::ControlCharacter);
        if (*utf8Characters(name) > kCustomLabelMaxCharacters)
            return refuse(AnnotationProblem::LabelTooLong);
        if (name.find(',') != std::string_view::npos)
            return refuse(AnnotationProblem::LabelHasComma);
        if (parseLabelName(name))
            return refuse(AnnotationProblem::SpecifiedLabel);
        if (std::find(folded.begin(), folded.end(), caseFolded(name)) != folded.end())
            return refuse(AnnotationProblem::RepeatedLabel);
        // Tested last, so an eleventh label that also has another problem is refused for that one.
        if (labels.size() == kCustomLabelMaxCount)
            return refuse(AnnotationProblem::TooManyLabels);
        labels.emplace_back(name);
        folded.push_back(caseFolded(name));
    }
    return labels;
}

std::vector<std::string> splitLabelList(std::string_view text)
{
    std::vector<std::string> names;
    // With "hike, after coffee" (18 bytes) the comma at 4 moves start to 5; no further comma gives
    // 18, and start becomes 19, which ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        // "hike, " is one name: a comma left at the end is no second.
        if (const auto name = trimmed(text.substr(start, comma - start)); !name.empty())
            names.emplace_back(name);
        start = comma + 1;
    }
    return names;
}

std::string joinedLabelList(const std::vector<std::string>& names)
{
    std::string text;
    // Empty text marks the first name. Names from checkedCustomLabels hold no comma and are not
    // empty, so splitLabelList gives the same list back.
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace lumitra::history
