#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::evaluation {


// Candidate values of tuning keys, per dictionary. The JSON form:
// {"heartrate": {"rawDataSize": [128, 256], ...}, "spo2": {"grids": [[6, 7, 10, 11]], ...}}
struct TuningGrid {
    using Axis = std::pair<std::string, std::vector<nlohmann::json>>;
    std::vector<Axis> heartrate;
    std::vector<Axis> spo2;

    // Every combination of one side's values, each as an object of key to value.
    static std::vector<nlohmann::json> combinations(const std::vector<Axis>& axes);
    // The most combinations one side may have (the built-in grid has 8640).
    static constexpr std::size_t kMaximumCombinations = 100000;

    nlohmann::ordered_json toJson() const;
    // None, with `error` naming the problem, for a grid that is not of the
    // form above, names a key the sweep does not tune, has an empty list,
    // more than kMaximumCombinations combinations on one side, or a value
    // the key's field does not take.
    static std::optional<TuningGrid> fromJson(const nlohmann::json& json, std::string& error);
    static TuningGrid builtIn();
};

// The keys the sweep may tune: the rows' fields, but the device row.
const std::vector<std::string>& tunableHeartrateKeys();
const std::vector<std::string>& tunableSpo2Keys();

// `base` with the given keys of its heart-rate and SpO2 rows replaced.
tuning::TuningSettings settingsWith(const tuning::TuningSettings& base, const nlohmann::json& heartrate, const nlohmann::json& spo2);

} // namespace lumitra::evaluation
