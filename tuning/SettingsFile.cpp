/*
 * Reads the row of one device from the text of a settings file, and refuses the file at the first
 * problem found. The text is parsed for its values and walked again for byte offsets, and the two
 * are matched by element index. The rows are checked against the field table before one is chosen,
 * so a mistake in another device's row also stops the read. The public readers differ only in the
 * row type and its table.
 */
#include "tuning/SettingsFile.h"

#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/PrintableText.h"
#include "tuning/JsonKeyOffsets.h"
#include "tuning/TuningFields.h"
#include "tuning/TuningSettings.h"

namespace lumitra::tuning {
namespace {

std::string at(const std::string& name, std::string_view text, std::size_t offset)
{
    const auto position = platform::foundation::textPositionOf(text, offset);
    return name + ":" + std::to_string(position.line) + ":" + std::to_string(position.column) + ": ";
}

std::string rowName(const nlohmann::json& row, std::size_t index)
{
    // find() is called on an object only, and the test is repeated below so that the end() of
    // anything else is not used.
    const auto model = row.is_object() ? row.find("iPhoneModel") : row.end();
    if (row.is_object() && model != row.end() && model->is_string())
        return "row \"" + platform::foundation::printable(model->get<std::string>()) + "\"";
    // Counted from one: the element at index 2 without a text model is "row 3".
    return "row " + std::to_string(index + 1);
}

// The first thing wrong with a row, with where it is; none when it fits the table.
template <typename Row>
std::optional<std::string> rowProblem(const nlohmann::json& row, std::size_t index, const ElementOffsets& offsets,
                                      const std::vector<TuningField<Row>>& fields, const std::string& name,
                                      std::string_view text)
{
    const std::string which = rowName(row, index);
    if (!row.is_object())
        return at(name, text, offsets.start) + which + " is not an object";
    // items() goes through the keys in sorted order, so the problem reported is the first by key,
    // not the first in the text.
    for (const auto& [key, value] : row.items()) {
        const auto* field = findField(fields, key);
        if (field == nullptr)
            return at(name, text, offsets.keyOffset(key)) + "unknown key \"" + platform::foundation::printable(key) + "\" in " + which;
        if (const auto why = refusal(*field, value))
            return at(name, text, offsets.keyOffset(key)) + "\"" + key + "\" in " + which + " " + *why;
    }
    // Missing keys come last: a misspelled required key is both unknown and missing, and the
    // unknown key has a place of its own to point at.
    for (const auto& field : fields)
        if (field.required && !row.contains(field.key))
            return at(name, text, offsets.start) + which + " has no \"" + std::string(field.key) + "\"";
    return std::nullopt;
}

template <typename Row>
std::optional<Row> readSettings(std::string_view text, const std::string& name, std::string_view deviceRow,
                                std::string& problem, const std::vector<TuningField<Row>>& fields)
{
    const auto document = platform::foundation::parseJsonDocument(text, name, problem);
    if (!document)
        return std::nullopt;
    // Without a "results" list there are no rows to check, and the document goes straight on to
    // selectSettingsRow().
    const auto results = document->is_object() ? document->find("results") : document->end();
    if (document->is_object() && results != document->end() && results->is_array()) {
        const auto offsets = resultsOffsets(text);
        for (std::size_t i = 0; i < results->size(); ++i) {
            // An element without offsets falls back to offset 0, the start of the text.
            const ElementOffsets where = i < offsets.size() ? offsets[i] : ElementOffsets{};
            if (auto wrong = rowProblem((*results)[i], i, where, fields, name, text)) {
                problem = std::move(*wrong);
                return std::nullopt;
            }
        }
    }
    const auto chosen = selectSettingsRow(*document, deviceRow, name, problem);
    if (!chosen)
        return std::nullopt;
    Row row;
    // The overload for Row looks keys up in the same table that the reader passed as `fields`, so
    // what passed rowProblem() is not refused here and the result can be dropped.
    applyValues(row, *chosen); // checked above
    return row;
}

} // namespace

std::optional<HeartrateTuning> readHeartrateSettings(std::string_view text, const std::string& name,
                                                     std::string_view deviceRow, std::string& problem)
{
    return readSettings(text, name, deviceRow, problem, heartrateFields());
}

std::optional<Spo2Tuning> readSpo2Settings(std::string_view text, const std::string& name, std::string_view deviceRow,
                                           std::string& problem)
{
    return readSettings(text, name, deviceRow, problem, spo2Fields());
}

std::optional<CameraTuning> readCameraSettings(std::string_view text, const std::string& name,
                                               std::string_view deviceRow, std::string& problem)
{
    return readSettings(text, name, deviceRow, problem, cameraFields());
}

} // namespace lumitra::tuning
