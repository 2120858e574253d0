/*
 * Turns evaluation results into JSON and back. The full form nests two sides and an optional
 * variability block, and the reader fetches the same keys, so a key renamed in a writer must be
 * renamed in its reader too. A shorter report form shares the number and variability helpers but
 * drops fields such as the file and layout, so it can't restore a whole result. Missing
 * measurements travel as null, and missing keys fall back to defaults.
 */
#include "evaluation/RecordingResult.h"

#include <cmath>

namespace lumitra {
namespace {

// An empty optional and a NaN or infinity both become null, so after a round trip both come back
// as empty.
nlohmann::ordered_json optionalNumber(const std::optional<double>& value)
{
    if (!value || !std::isfinite(*value))
        return nullptr;
    return *value;
}

// A missing key, a null and a value of another type all read as empty, which makes this the
// counterpart of optionalNumber.
std::optional<double> readOptional(const nlohmann::json& json, const char* key)
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number())
        return std::nullopt;
    return found->get<double>();
}

nlohmann::ordered_json sideToJson(const EvaluatedSide& side)
{
    return {{"selected", side.selected}, {"done", side.done},
            {"final", optionalNumber(side.finalValue)}, {"reference", optionalNumber(side.reference)},
            {"accepted", side.accepted}, {"from", side.fromSeconds}, {"to", side.toSeconds},
            {"noResult", side.noResult}, {"unmeasurable", side.unmeasurable}};
}

// Expects an object: value() supplies the default for a missing key but throws when the key holds
// an incompatible type or the JSON is not an object.
EvaluatedSide sideFromJson(const nlohmann::json& json)
{
    EvaluatedSide side;
    side.selected = json.value("selected", false);
    side.done = json.value("done", false);
    side.finalValue = readOptional(json, "final");
    side.reference = readOptional(json, "reference");
    side.accepted = json.value("accepted", 0);
    side.fromSeconds = json.value("from", 0.0);
    side.toSeconds = json.value("to", 0.0);
    side.noResult = json.value("noResult", "");
    side.unmeasurable = json.value("unmeasurable", false);
    return side;
}

nlohmann::ordered_json hrvToJson(const std::optional<EvaluatedHrv>& hrv)
{
    if (!hrv)
        return nullptr;
    return {{"sdnn", optionalNumber(hrv->sdnn)},
            {"rmssd", optionalNumber(hrv->rmssd)},
            {"intervals", hrv->intervals},
            {"rejected", hrv->rejected},
            {"reference",
             {{"sdnn", optionalNumber(hrv->referenceSdnn)},
              {"rmssd", optionalNumber(hrv->referenceRmssd)},
              {"intervals", hrv->referenceIntervals}}},
            {"from", hrv->fromSeconds},
            {"to", hrv->toSeconds}};
}

// The null that hrvToJson writes for absent variability is not an object, so it comes back as an
// empty optional.
std::optional<EvaluatedHrv> hrvFromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        return std::nullopt;
    EvaluatedHrv hrv;
    hrv.sdnn = readOptional(json, "sdnn");
    hrv.rmssd = readOptional(json, "rmssd");
    hrv.intervals = json.value("intervals", 0);
    hrv.rejected = json.value("rejected", 0);
    // The nested object reuses the names sdnn, rmssd and intervals, so these must be read from it
    // and not from the outer object. Without it the reference values stay empty and the count 0.
    if (const auto reference = json.find("reference"); reference != json.end() && reference->is_object()) {
        hrv.referenceSdnn = readOptional(*reference, "sdnn");
        hrv.referenceRmssd = readOptional(*reference, "rmssd");
        hrv.referenceIntervals = reference->value("intervals", 0);
    }
    hrv.fromSeconds = json.value("from", 0.0);
    hrv.toSeconds = json.value("to", 0.0);
    return hrv;
}

} // namespace

nlohmann::ordered_json RecordingResult::toJson() const
{
    return {{"recording", recording}, {"file", file},        {"layout", layout},
            {"start", startSecond},   {"outcome", outcome},  {"seconds", seconds},
            {"stored", storedRecords}, {"problem", problem}, {"heartrate", sideToJson(heartrate)},
            {"spo2", sideToJson(spo2)}, {"hrv", hrvToJson(hrv)}};
}

RecordingResult RecordingResult::fromJson(const nlohmann::json& json)
{
    RecordingResult result;
    result.recording = json.value("recording", "");
    result.file = json.value("file", "");
    result.layout = json.value("layout", "");
    result.startSecond = json.value("start", 0);
    // A result without an outcome reads as "error", so finished() is false for it.
    result.outcome = json.value("outcome", "error");
    result.seconds = json.value("seconds", 0.0);
    result.storedRecords = json.value("stored", 0);
    result.problem = json.value("problem", "");
    // The check must come first, because operator[] on a const object is undefined for a missing
    // key. An absent side keeps its defaults.
    if (json.contains("heartrate"))
        result.heartrate = sideFromJson(json["heartrate"]);
    if (json.contains("spo2"))
        result.spo2 = sideFromJson(json["spo2"]);
    if (json.contains("hrv"))
        result.hrv = hrvFromJson(json["hrv"]);
    return result;
}

nlohmann::ordered_json RecordingResult::toReportJson() const
{
    const auto side = [](const EvaluatedSide& value) {
        // Both branches are wrapped in ordered_json because the conditional needs one common type;
        // an empty reason is reported as null.
        return nlohmann::ordered_json{
            {"final", optionalNumber(value.finalValue)},
            {"reference", optionalNumber(value.reference)},
            {"noResult", value.noResult.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(value.noResult)}};
    };
    return {{"recording", recording}, {"outcome", outcome}, {"seconds", seconds},
            {"heartrate", side(heartrate)}, {"spo2", side(spo2)}, {"hrv", hrvToJson(hrv)}};
}

} // namespace lumitra
