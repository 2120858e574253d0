/*
 * Turns JSON tuning files into typed rows for one device and gathers whatever went wrong on the
 * way. loadAllSettings takes each file in turn through loadTypedSettings, which reads the text,
 * hands it to that file's reader and falls back to a default row on any error. A failed file does
 * not stop the others, so one call reports every file's problem. The selectSettingsRow pair does
 * the raw lookup by device row.
 */
#include "tuning/TuningSettings.h"

#include "tuning/DeviceModel.h"
#include "tuning/SettingsFile.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/Log.h"

namespace lumitra::tuning {

std::optional<nlohmann::json> selectSettingsRow(const nlohmann::json& document, std::string_view deviceRow,
                                                const std::string& name, std::string& problem)
{
    const auto results = document.is_object() ? document.find("results") : document.end();
    // The order matters: the iterator is dereferenced only once it is known not to be the end.
    if (!document.is_object() || results == document.end() || !results->is_array()) {
        problem = name + ": holds no \"results\" list of rows";
        return std::nullopt;
    }

    std::optional<nlohmann::json> chosen;
    for (const auto& row : *results) {
        if (!row.is_object())
            continue;
        const auto model = row.find("iPhoneModel");
        if (model == row.end() || !model->is_string() || model->get_ref<const std::string&>() != deviceRow)
            continue;
        LUMITRA_DEBUG("found ya!: %s", row.dump().c_str());
        // A copy, so the result stays valid after the parsed document is destroyed, as happens in
        // the text overload.
        chosen = row; // the last matching row wins
    }
    return chosen;
}

std::optional<nlohmann::json> selectSettingsRow(std::string_view resourceText, std::string_view deviceRow)
{
    std::string problem;
    const auto document = platform::foundation::parseJsonDocument(resourceText, "settings", problem);
    return document ? selectSettingsRow(*document, deviceRow, "settings", problem) : std::nullopt;
}

namespace {

// The typed row of a resource; a problem of the file
// leaves the row absent.
template <typename Row, typename Read>
Row loadTypedSettings(const std::filesystem::path& folder, std::string_view name, std::string_view deviceRow,
                      std::string& problem, Read read)
{
    const auto path = tuningFile(folder, name);
    std::string error;
    std::optional<Row> row;
    if (const auto text = platform::foundation::readJsonText(path, error))
        row = read(*text, path.string(), deviceRow, error);
    // Assigned even when empty: the caller reuses one string, and a good file must clear the
    // previous file's problem.
    problem = error;
    // A row that came with an error is dropped too, so partly read values never get through.
    return row && error.empty() ? std::move(*row) : Row{};
}

} // namespace

std::filesystem::path tuningFile(const std::filesystem::path& folder, std::string_view name)
{
    return folder / (std::string(name) + ".json");
}

std::optional<std::string> loadAllSettings(TuningSettings& settings, const std::filesystem::path& folder,
                                           std::string_view deviceRow)
{
    std::string problems;
    // Newlines go only between problems: "a", "" and "b" give "a\nb".
    const auto note = [&problems](const std::string& problem) {
        if (!problem.empty())
            problems += (problems.empty() ? "" : "\n") + problem;
    };
    std::string problem;
    settings.setSpo2(loadTypedSettings<Spo2Tuning>(folder, "Spo2Settings", deviceRow, problem, readSpo2Settings));
    note(problem);
    settings.setHeartrate(loadTypedSettings<HeartrateTuning>(folder, "HeartrateSettings", deviceRow, problem, readHeartrateSettings));
    note(problem);
    settings.setCamera(loadTypedSettings<CameraTuning>(folder, "CameraSettings", deviceRow, problem, readCameraSettings));
    note(problem);
    // Set on success too, which clears the problem of an earlier load.
    settings.setProblem(problems);
    if (problems.empty())
        return std::nullopt;
    return problems;
}

} // namespace lumitra::tuning
