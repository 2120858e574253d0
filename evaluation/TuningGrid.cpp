/*
 * Reads a grid of candidate tuning values from JSON, checks it, and expands it into the
 * combinations a sweep tries. fromJson tests keys, lists, the number of combinations and each
 * value against the tuning fields, so that combinations and settingsWith can work on its result
 * without checking again. The two sides, heart rate and SpO2, are expanded separately and meet
 * only in settingsWith, which puts one combination of each on top of a base.
 */
#include "evaluation/TuningGrid.h"

#include "tuning/TuningFields.h"
#include "tuning/TuningSettings.h"

#include <algorithm>

namespace lumitra::evaluation {

namespace {

template <typename Row>
std::vector<std::string> tunableKeysOf(const std::vector<tuning::TuningField<Row>>& fields)
{
    std::vector<std::string> keys;
    for (const auto& field : fields)
        if (field.tunable)
            keys.emplace_back(field.key);
    return keys;
}

// Why a value of the grid cannot be the field's; none when every one fits.
template <typename Row>
std::optional<std::string> refusedValue(const std::vector<tuning::TuningField<Row>>& fields, const std::string& key,
                                        const std::vector<nlohmann::json>& values)
{
    // The pointer is used untested, so the key has to be one of these fields; fromJson makes sure
    // of that by looking it up among the tunable keys first.
    const auto* field = tuning::findField(fields, key);
    for (const auto& value : values)
        if (auto why = tuning::refusal(*field, value))
            return "\"" + key + "\" " + *why + " (not " + value.dump() + ")";
    return std::nullopt;
}

} // namespace

const std::vector<std::string>& tunableHeartrateKeys()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference.
    static const std::vector<std::string> keys = tunableKeysOf(tuning::heartrateFields());
    return keys;
}

const std::vector<std::string>& tunableSpo2Keys()
{
    static const std::vector<std::string> keys = tunableKeysOf(tuning::spo2Fields());
    return keys;
}

std::vector<nlohmann::json> TuningGrid::combinations(const std::vector<Axis>& axes)
{
    // Starts from one empty object and multiplies it out axis by axis, the last axis varying
    // fastest: a in [1, 2] and b in [3, 4] give a1 b3, a1 b4, a2 b3, a2 b4. Without axes the empty
    // object remains, one combination that changes nothing.
    std::vector<nlohmann::json> result{nlohmann::json::object()};
    for (const auto& [key, values] : axes) {
        std::vector<nlohmann::json> next;
        next.reserve(result.size() * values.size());
        for (const auto& partial : result) {
            for (const auto& value : values) {
                auto combination = partial;
                combination[key] = value;
                next.push_back(std::move(combination));
            }
        }
        result = std::move(next);
    }
    return result;
}

nlohmann::ordered_json TuningGrid::toJson() const
{
    const auto side = [](const std::vector<Axis>& axes) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [key, values] : axes)
            object[key] = values;
        return object;
    };
    return {{"heartrate", side(heartrate)}, {"spo2", side(spo2)}};
}

std::optional<TuningGrid> TuningGrid::fromJson(const nlohmann::json& json, std::string& error)
{
    if (!json.is_object()) {
        error = "the grid must be a JSON object with \"heartrate\" and \"spo2\"";
        return std::nullopt;
    }
    TuningGrid grid;
    const auto side = [&](const char* name, const std::vector<std::string>& allowed, std::vector<Axis>& axes,
                          const auto& fields) {
        // A side may be left out: its axes stay empty, and the base values hold for it.
        const auto found = json.find(name);
        if (found == json.end())
            return true;
        if (!found->is_object()) {
            error = std::string("\"") + name + "\" must be an object of key to list of values";
            return false;
        }
        for (const auto& [key, values] : found->items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                error = std::string("\"") + name + "\": the sweep does not tune \"" + key + "\"";
                return false;
            }
            if (!values.is_array() || values.empty()) {
                error = std::string("\"") + name + "\": \"" + key + "\" needs a non-empty list of values";
                return false;
            }
            axes.emplace_back(key, std::vector<nlohmann::json>(values.begin(), values.end()));
        }
        // Every combination is held at once: a grid of many long lists
        // would exhaust memory before the first measurement.
        std::size_t count = 1;
        // Dividing the limit avoids a product that could overflow. After lists of 1000 and 50
        // values count is 50000 and 100000 / 50000 = 2, so a third list of 2 still fits and one of
        // 3 is refused. count cannot be 0, as empty lists were refused above.
        for (const auto& [key, values] : axes) {
            if (values.size() > TuningGrid::kMaximumCombinations / count) {
                error = std::string("\"") + name + "\": more than " + std::to_string(TuningGrid::kMaximumCombinations) +
                        " combinations of values";
                return false;
            }
            count *= values.size();
        }
        for (const auto& [key, values] : axes) {
            if (const auto why = refusedValue(fields, key, values)) {
                error = std::string("\"") + name + "\": " + *why;
                return false;
            }
        }
        return true;
    };
    if (!side("heartrate", tunableHeartrateKeys(), grid.heartrate, tuning::heartrateFields()) ||
        !side("spo2", tunableSpo2Keys(), grid.spo2, tuning::spo2Fields()))
        return std::nullopt;
    // A misspelt section would otherwise read as one left out and be swept with no values at all.
    for (const auto& [key, _] : json.items()) {
        if (key != "heartrate" && key != "spo2") {
            error = "unknown section \"" + key + "\" (expected \"heartrate\" and \"spo2\")";
            return std::nullopt;
        }
    }
    return grid;
}

TuningGrid TuningGrid::builtIn()
{
    // The literal passes through the same checks as a grid that is read in, and the result is used
    // untested: a key or value edited here has to be one the tuning fields take.
    std::string ignored;
    return *fromJson(nlohmann::json::parse(R"({
        "heartrate": {
            "rawDataSize": [192, 256, 320, 384, 448, 512],
            "skipFramesBetweenMeasurements": [2, 3, 5, 8],
            "minimumBpm": [30, 35, 40],
            "TTValidPercent": [25, 30, 35, 40, 45, 50],
            "TTMaxDistance": [1, 2, 3, 5],
            "neededValidHeartrate": [7, 10, 13, 16, 20]
        },
        "spo2": {
            "useNewAlgorithm": [false, true],
            "useTrend": [false, true],
            "rawDataSize": [30, 45, 60, 90, 150],
            "framesBeforeBeginning": [0, 45],
            "skipFramesBetweenMeasurements": [3, 5, 10, 15],
            "neededValidSpo2": [5, 10, 15]
        }
    })"),
                           ignored);
}

tuning::TuningSettings settingsWith(const tuning::TuningSettings& base, const nlohmann::json& heartrate, const nlohmann::json& spo2)
{
    // The grid's values were checked against the same fields when it was read.
    tuning::HeartrateTuning heartrateRow = base.heartrate();
    tuning::applyValues(heartrateRow, heartrate);
    tuning::Spo2Tuning spo2Row = base.spo2();
    tuning::applyValues(spo2Row, spo2);
    tuning::TuningSettings settings = base;
    settings.setHeartrate(std::move(heartrateRow));
    settings.setSpo2(std::move(spo2Row));
    return settings;
}

} // namespace lumitra::evaluation
