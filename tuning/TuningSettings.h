#pragma once

#include "tuning/DeviceModel.h"
#include "tuning/TuningRows.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumitra::tuning {

// The three tuning rows of this machine's device row. Start-up fills the
// run's settings once; the estimators and the camera read them on every
// frame. Tests build their own and hand them to the objects they test.
class TuningSettings {
public:
    const Spo2Tuning& spo2() const { return spo2_; }
    const HeartrateTuning& heartrate() const { return heartrate_; }
    const CameraTuning& camera() const { return camera_; }

    void setSpo2(Spo2Tuning row) { spo2_ = std::move(row); }
    void setHeartrate(HeartrateTuning row) { heartrate_ = std::move(row); }
    void setCamera(CameraTuning row) { camera_ = std::move(row); }

    // Why these settings cannot be used (files missing, empty or malformed),
    // one a line; empty when they can. No measurement starts on them.
    const std::string& problem() const { return problem_; }
    void setProblem(std::string problem) { problem_ = std::move(problem); }

private:
    Spo2Tuning spo2_;
    HeartrateTuning heartrate_;
    CameraTuning camera_;
    std::string problem_;
};

// The row of a tuning resource for a device row: the last row whose
// "iPhoneModel" equals it exactly. Each matching row is logged. A
// missing, unreadable or malformed resource, or no matching row, gives none.
std::optional<nlohmann::json> selectSettingsRow(std::string_view resourceText, std::string_view deviceRow);
// The same for a parsed resource; `problem` is set when it is not an object
// with a "results" list (a model without a row is no problem: it reads 0).
std::optional<nlohmann::json> selectSettingsRow(const nlohmann::json& document, std::string_view deviceRow,
                                                const std::string& name, std::string& problem);

// The tuning file `name` ("Spo2Settings") in a folder of tuning files.
std::filesystem::path tuningFile(const std::filesystem::path& folder, std::string_view name);

// Loads the rows of `deviceRow` from the tuning files in `folder`, all three
// in start-up order;
// every row of each file is checked against its table of keys. The problems
// of files that cannot be used, one a line (each also logged as an error);
// none when all three were read. They are also the settings' problem(), so
// that no measurement runs on them.
std::optional<std::string> loadAllSettings(TuningSettings& settings, const std::filesystem::path& folder,
                                           std::string_view deviceRow);

} // namespace lumitra::tuning
