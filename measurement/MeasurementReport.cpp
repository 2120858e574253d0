/*
 * Writes a finished measurement's report as JSON and reads a quality grade back from that form.
 * toJson() assembles the document from helpers for one side, the variability and the grade, and
 * ordered_json keeps the keys in the order written here. A value that is absent becomes null
 * instead of losing its key. The tables at the top hold the words for outcomes and for the
 * variability's status and grade, while the other names come from the processing functions.
 */
#include "measurement/MeasurementReport.h"

#include <cmath>

namespace lumitra::measurement {
namespace {

// outcomeName() searches these rows and falls back to "stopped", so a new outcome without a row
// here would be printed as a stopped measurement. The words belong to the stable JSON layout and
// stay as they are even if an enumerator is renamed.
constexpr std::pair<MeasurementOutcome, const char*> kOutcomeNames[] = {
    {MeasurementOutcome::Finished, "finished"},       {MeasurementOutcome::WeakSignal, "weak-signal"},
    {MeasurementOutcome::SourceEnded, "source-ended"}, {MeasurementOutcome::Stopped, "stopped"},
    {MeasurementOutcome::CameraError, "camera-error"}, {MeasurementOutcome::NoPulse, "no-pulse"},
};

constexpr std::pair<processing::HrvStatus, const char*> kHrvStatusNames[] = {
    {processing::HrvStatus::Measured, "measured"},
    {processing::HrvStatus::SlowFrames, "slow-frames"},
    {processing::HrvStatus::FewIntervals, "few-intervals"},
    {processing::HrvStatus::TooManyArtefacts, "artefacts"},
};

// Grades of the variability only; the grade of the whole result gets its word from
// processing::qualityGradeName().
constexpr std::pair<processing::HrvGrade, const char*> kHrvGradeNames[] = {
    {processing::HrvGrade::Good, "good"},
    {processing::HrvGrade::Fair, "fair"},
    {processing::HrvGrade::Poor, "poor"},
};

// Values are single precision; printing them through double keeps 70.3125
// exact and turns a not-a-number into null.
nlohmann::ordered_json number(float value)
{
    // Infinities become null too, since JSON can write neither them nor a not-a-number.
    if (!std::isfinite(value))
        return nullptr;
    return static_cast<double>(value);
}

// The layout both sides share. `withDiffPercent` is true for the heart rate only: an SpO2 entry
// lacks the key altogether rather than carrying a 0 that means nothing.
nlohmann::ordered_json sideToJson(const MeasurementSide& side, bool withDiffPercent)
{
    // Made an array explicitly, so that a side without accepted values prints [] and not null.
    nlohmann::ordered_json accepted = nlohmann::ordered_json::array();
    for (const auto& entry : side.accepted) {
        nlohmann::ordered_json item{{"frame", entry.frame}, {"value", number(entry.value)}};
        if (withDiffPercent)
            item["diffPercent"] = number(entry.diffPercent);
        accepted.push_back(std::move(item));
    }
    // The library reads a braced list as an object only while every element is a pair that starts
    // with a string; an element of another shape would turn the result into an array. "final"
    // takes `shown`, not `finalValue`.
    return {{"selected", side.selected},
            {"done", side.done},
            {"final", side.shown ? number(*side.shown) : nlohmann::ordered_json(nullptr)},
            {"accepted", std::move(accepted)}};
}

nlohmann::ordered_json optionalNumber(const std::optional<double>& value)
{
    // Both branches name the JSON type because the conditional operator needs one common type.
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json hrvToJson(const std::optional<MeasurementReport::Variability>& hrv)
{
    // Null here means that no variability was taken at all. When it was taken but a figure could
    // not be given, the object is still written, with its status and null for that figure.
    if (!hrv)
        return nullptr;
    return {{"sdnn", optionalNumber(hrv->figures.sdnn)},
            {"rmssd", optionalNumber(hrv->figures.rmssd)},
            {"intervals", hrv->figures.intervals},
            {"rejected", hrv->figures.rejected},
            {"status", hrvStatusName(hrv->figures.status)},
            {"grade", hrv->figures.grade ? nlohmann::ordered_json(hrvGradeName(*hrv->figures.grade))
                                         : nlohmann::ordered_json(nullptr)},
            {"framesPerSecond", optionalNumber(hrv->figures.framesPerSecond)},
            {"frameJitter", optionalNumber(hrv->figures.frameJitter)},
            {"from", hrv->fromSeconds},
            {"to", hrv->toSeconds}};
}

} // namespace

// qualityFromJson() looks up these same keys, so a key renamed here has to be renamed there. Two
// differ from their fields: "clipped" is clippedShare and "counted" is countedShare.
nlohmann::ordered_json qualityToJson(const std::optional<processing::ResultQuality>& quality)
{
    if (!quality)
        return nullptr;
    nlohmann::ordered_json concerns = nlohmann::ordered_json::array();
    for (const processing::QualityConcern concern : quality->concerns)
        concerns.push_back(processing::qualityConcernName(concern));
    const processing::QualityEvidence& evidence = quality->evidence;
    return {{"grade", processing::qualityGradeName(quality->grade)},
            {"concerns", std::move(concerns)},
            {"beats", evidence.beats},
            {"regularity", optionalNumber(evidence.regularity)},
            {"beatRate", optionalNumber(evidence.beatRate)},
            {"disagreement", optionalNumber(evidence.disagreement)},
            {"rateChange", optionalNumber(evidence.rateChange)},
            {"perfusion", optionalNumber(evidence.perfusion)},
            {"movements", evidence.movements},
            {"clipped", evidence.clippedShare},
            {"counted", optionalNumber(evidence.countedShare)}};
}

std::optional<processing::ResultQuality> qualityFromJson(const nlohmann::json& json)
{
    // Only the grade is required. An object with nothing but a known grade gives a result with no
    // concerns, 0 beats, 0 movements and the optional figures empty.
    if (!json.is_object() || !json.contains("grade") || !json["grade"].is_string())
        return std::nullopt;
    const auto grade = processing::qualityGradeNamed(json["grade"].get<std::string>());
    if (!grade)
        return std::nullopt;
    // A missing key, a null and a value of another type all give none, so the nulls from
    // optionalNumber() come back as absent figures.
    const auto number = [&](const char* key) -> std::optional<double> {
        const auto found = json.find(key);
        return found != json.end() && found->is_number() ? std::optional(found->get<double>()) : std::nullopt;
    };
    processing::ResultQuality quality;
    quality.grade = *grade;
    // Entries that are no strings or no known concern are skipped one by one, and the rest keep
    // their order.
    if (const auto concerns = json.find("concerns"); concerns != json.end() && concerns->is_array())
        for (const auto& name : *concerns)
            if (name.is_string())
                if (const auto concern = processing::qualityConcernNamed(name.get<std::string>()))
                    quality.concerns.push_back(*concern);
    processing::QualityEvidence& evidence = quality.evidence;
    evidence.beats = static_cast<int>(number("beats").value_or(0));
    evidence.regularity = number("regularity");
    evidence.beatRate = number("beatRate");
    evidence.disagreement = number("disagreement");
    evidence.rateChange = number("rateChange");
    evidence.perfusion = number("perfusion");
    evidence.movements = static_cast<int>(number("movements").value_or(0));
    evidence.clippedShare = number("clipped").value_or(0.0);
    evidence.countedShare = number("counted");
    return quality;
}

const char* outcomeName(MeasurementOutcome outcome)
{
    for (const auto& [value, name] : kOutcomeNames)
        if (value == outcome)
            return name;
    return "stopped";
}

const char* hrvGradeName(processing::HrvGrade grade)
{
    for (const auto& [value, name] : kHrvGradeNames)
        if (value == grade)
            return name;
    // Reached only by a value without a row in the table; it then gets the lowest grade, not a
    // better one.
    return "poor";
}

const char* hrvStatusName(processing::HrvStatus status)
{
    for (const auto& [value, name] : kHrvStatusNames)
        if (value == status)
            return name;
    return "few-intervals";
}

nlohmann::ordered_json MeasurementReport::toJson(const std::string& advice) const
{
    auto spo2Json = sideToJson(spo2, false);
    spo2Json["unmeasurable"] = spo2.unmeasurable;
    // The estimators' own value beside the shown one in "final". If a calibration maps 96.5 to 97,
    // "estimate" is 96.5 and "final" is 97; while the SpO2 is withheld, "final" is null.
    spo2Json["estimate"] = spo2.finalValue ? number(*spo2.finalValue) : nlohmann::ordered_json(nullptr);
    spo2Json["calibrated"] = spo2.calibrated;
    spo2Json["withheld"] =
        spo2.withheld ? nlohmann::ordered_json(processing::spo2WithheldName(*spo2.withheld)) : nlohmann::ordered_json(nullptr);
    // `end` is not written, and "outcome" is coarser: a measurement stored without its SpO2 also
    // prints "finished", and the "spo2" object tells the difference.
    return {{"outcome", outcomeName(outcome)},
            {"seconds", seconds},
            {"frames", {{"delivered", framesDelivered}, {"stored", framesStored}, {"dropped", framesDropped}}},
            {"heartrate", sideToJson(heartrate, true)},
            {"spo2", spo2Json},
            {"advice", advice.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(advice)},
            {"check", check ? nlohmann::ordered_json(processing::pulseCheckName(*check)) : nlohmann::ordered_json(nullptr)},
            {"demonstration", demonstration},
            {"beats", beats},
            {"hrv", hrvToJson(hrv)},
            {"quality", qualityToJson(quality)}};
}

} // namespace lumitra::measurement
