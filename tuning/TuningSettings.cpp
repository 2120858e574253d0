/*
 * Picks this machine's row out of each settings resource and keeps the three results in one shared
 * instance. loadAllSettings drives the path: read and parse the file, select the row by model key,
 * wrap it in a SettingsDictionary, store it. Until that has run, the shared dictionaries are
 * absent and the getters return nullptr.
 */
#include "tuning/TuningSettings.h"

#include "tuning/DeviceModel.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/Log.h"

namespace lumitra {

TuningSettings& TuningSettings::shared()
{
    static TuningSettings instance;
    return instance;
}

std::optional<nlohmann::json> selectSettingsRow(const nlohmann::json& document, std::string_view modelKey,
                                                const std::string& name, std::string& problem)
{
    const auto results = document.is_object() ? document.find("results") : document.end();
    if (!document.is_object() || results == document.end() || !results->is_array()) {
        problem = name + ": holds no \"results\" list of rows";
        return std::nullopt;
    }

    std::optional<nlohmann::json> chosen;
    for (const auto& row : *results) {
        // Entries that are not objects, or whose model is missing or not a string, are passed over
        // without setting a problem.
        if (!row.is_object())
            continue;
        const auto model = row.find("iPhoneModel");
        if (model == row.end() || !model->is_string() || model->get_ref<const std::string&>() != modelKey)
            continue;
        LUMITRA_DEBUG("found ya!: %s", row.dump().c_str());
        chosen = row; // the last matching row wins
    }
    return chosen;
}

std::optional<nlohmann::json> selectSettingsRow(std::string_view resourceText, std::string_view modelKey)
{
    // The reason for a failure is dropped here, so the caller cannot tell malformed text from a
    // model without a row.
    std::string problem;
    const auto document = parseJsonDocument(resourceText, "settings", problem);
    return document ? selectSettingsRow(*document, modelKey, "settings", problem) : std::nullopt;
}

namespace Utils {

std::string platformString() { return deviceModelKeyFor(machineIdentifier()); }

bool isIphone4()
{
    // The answer is fixed at the first call, so a machine override has to be set before then to
    // have an effect.
    static const bool answer = platformString() == "iphone4";
    return answer;
}

bool isIphone4s()
{
    static const bool answer = platformString() == "iphone4s";
    return answer;
}

bool isIphone6or6plus()
{
    // Worked out afresh on each call. It is also true for identifiers outside the phone table,
    // since those get the key iphone6.
    const auto key = platformString();
    return key == "iphone6" || key == "iphone6plus";
}

std::optional<nlohmann::json> loadDefaultSettings(std::string_view resourceName, std::string* problem)
{
    std::string error;
    std::optional<nlohmann::json> row;
    if (const auto document = readJsonDocument(Resources::settingsPath(resourceName), error))
        row = selectSettingsRow(*document, platformString(), Resources::settingsPath(resourceName).string(), error);
    // The caller's string is written only on failure, so it should be empty beforehand if it is to
    // be tested afterwards.
    if (!error.empty() && problem)
        *problem = error;
    return row;
}

namespace {
SettingsDictionary dictionaryFrom(const std::optional<nlohmann::json>& row)
{
    // No row becomes an absent dictionary, so setting one clears whatever values were stored
    // before.
    return row ? SettingsDictionary(*row) : SettingsDictionary();
}
} // namespace

void setSpo2Settings(const std::optional<nlohmann::json>& row) { TuningSettings::shared().setSpo2(dictionaryFrom(row)); }
void setHeartrateSettings(const std::optional<nlohmann::json>& row) { TuningSettings::shared().setHeartrate(dictionaryFrom(row)); }
void setCameraSettings(const std::optional<nlohmann::json>& row) { TuningSettings::shared().setCamera(dictionaryFrom(row)); }

// The pointer refers into the shared dictionary and must not be kept across a later
// setSpo2Settings; the other two getters follow the same rule with their own setters.
const nlohmann::json* getSpo2Settings(std::string_view key) { return TuningSettings::shared().spo2().value(key); }
const nlohmann::json* getHeartrateSettings(std::string_view key) { return TuningSettings::shared().heartrate().value(key); }
const nlohmann::json* getCameraSettings(std::string_view key) { return TuningSettings::shared().camera().value(key); }

std::optional<std::string> loadAllSettings()
{
    std::string problems;
    // Each load starts with an empty problem, and a newline goes in only between entries: two
    // failures a and b give a, newline, b.
    const auto load = [&problems](std::string_view name) {
        std::string problem;
        auto row = loadDefaultSettings(name, &problem);
        if (!problem.empty())
            problems += (problems.empty() ? "" : "\n") + problem;
        return row;
    };
    // A failed file does not stop the rest, so one call reports the problems of all three.
    setSpo2Settings(load("Spo2Settings"));
    setHeartrateSettings(load("HeartrateSettings"));
    setCameraSettings(load("CameraSettings"));
    // Stored even when empty, so that a successful reload clears the problem left by an earlier
    // failure.
    TuningSettings::shared().setProblem(problems);
    if (problems.empty())
        return std::nullopt;
    return problems;
}

} // namespace Utils
} // namespace lumitra
