#pragma once

#include "tuning/TuningFields.h"
#include "tuning/TuningSettings.h"

#include <nlohmann/json.hpp>

namespace lumitra::testing {

// Tuning settings built from inline JSON rows, for tests that need a
// particular configuration; a key the rows do not have throws.
inline TuningSettings makeSettings(const nlohmann::json& heartrate, const nlohmann::json& spo2 = nlohmann::json::object(),
                                   const nlohmann::json& camera = nlohmann::json::object())
{
    TuningSettings settings;
    settings.setHeartrate(heartrateTuningFrom(heartrate));
    settings.setSpo2(spo2TuningFrom(spo2));
    settings.setCamera(cameraTuningFrom(camera));
    return settings;
}

} // namespace lumitra::testing
