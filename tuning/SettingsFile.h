#pragma once

#include "tuning/TuningRows.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumitra::tuning {

// The row of a heart-rate, SpO2 or camera settings file for a device row, after
// every row of the file was checked against its table of keys. None, with
// `problem` naming the file, line and column ("HeartrateSettings.json:14:9:
// unknown key "windwoSize" in row "iphone6""), for a file that is not JSON,
// has no "results" list, or has a row with an unknown, missing or mistyped
// key or a value out of its range. A file without a row for the device row
// gives none and no problem: every key reads as if absent.
std::optional<HeartrateTuning> readHeartrateSettings(std::string_view text, const std::string& name,
                                                     std::string_view deviceRow, std::string& problem);
std::optional<Spo2Tuning> readSpo2Settings(std::string_view text, const std::string& name, std::string_view deviceRow,
                                           std::string& problem);
std::optional<CameraTuning> readCameraSettings(std::string_view text, const std::string& name,
                                               std::string_view deviceRow, std::string& problem);

} // namespace lumitra::tuning
