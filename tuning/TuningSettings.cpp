#include "tuning/TuningSettings.h"

#include "tuning/DeviceModel.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/Log.h"

namespace lumitra {

TuningSettings& TuningSettings::shared()
{
    static TuningSettings instance;
    return instance;
}

std::optional<nlohmann::json> selectSettingsRow(std::string_view resourceText, std::string_view modelKey)
{
    const auto document = nlohmann::json::parse(resourceText, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    const auto results = document.find("results");
    if (results == document.end() || !results->is_array())
        return std::nullopt;

    std::optional<nlohmann::json> chosen;
    for (const auto& row : *results) {
        if (!row.is_object())
            continue;
        const auto model = row.find("iPhoneModel");
        if (model == row.end() || !model->is_string() || model->get_ref<const std::string&>() != modelKey)
            continue;
        LUMITRA_INFO("found ya!: %s", row.dump().c_str());
        chosen = row; // the last matching row wins
    }
    return chosen;
}

namespace Utils {

std::string platformString() { return deviceModelKeyFor(machineIdentifier()); }

bool isIphone4()
{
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
    const auto key = platformString();
    return key == "iphone6" || key == "iphone6plus";
}

std::optional<nlohmann::json> loadDefaultSettings(std::string_view resourceName)
{
    const auto text = Resources::readFile(Resources::settingsPath(resourceName));
    if (!text)
        return std::nullopt;
    return selectSettingsRow(*text, platformString());
}

namespace {
SettingsDictionary dictionaryFrom(const std::optional<nlohmann::json>& row)
{
    return row ? SettingsDictionary(*row) : SettingsDictionary();
}
} // namespace

void setSpo2Settings(const std::optional<nlohmann::json>& row) { TuningSettings::shared().setSpo2(dictionaryFrom(row)); }
void setHeartrateSettings(const std::optional<nlohmann::json>& row) { TuningSettings::shared().setHeartrate(dictionaryFrom(row)); }
void setCameraSettings(const std::optional<nlohmann::json>& row) { TuningSettings::shared().setCamera(dictionaryFrom(row)); }

const nlohmann::json* getSpo2Settings(std::string_view key) { return TuningSettings::shared().spo2().value(key); }
const nlohmann::json* getHeartrateSettings(std::string_view key) { return TuningSettings::shared().heartrate().value(key); }
const nlohmann::json* getCameraSettings(std::string_view key) { return TuningSettings::shared().camera().value(key); }

void loadAllSettings()
{
    setSpo2Settings(loadDefaultSettings("Spo2Settings"));
    setHeartrateSettings(loadDefaultSettings("HeartrateSettings"));
    setCameraSettings(loadDefaultSettings("CameraSettings"));
}

} // namespace Utils
} // namespace lumitra
