#pragma once

#include "tuning/TuningFields.h"
#include "tuning/TuningSettings.h"

#include <nlohmann/json.hpp>

namespace lumitra::testing {

// Tuning settings built from inline JSON rows, for tests that need a
// particular configuration; a key the rows do not have throws.
inline tuning::TuningSettings makeSettings(const nlohmann::json& heartrate, const nlohmann::json& spo2 = nlohmann::json::object(),
                                   const nlohmann::json& camera = nlohmann::json::object())
{
    tuning::TuningSettings settings;
    settings.setHeartrate(tuning::heartrateTuningFrom(heartrate));
    settings.setSpo2(tuning::spo2TuningFrom(spo2));
    settings.setCamera(tuning::cameraTuningFrom(camera));
    return settings;
}

} // namespace lumitra::testing
