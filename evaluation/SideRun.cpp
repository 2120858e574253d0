/*
 * Keeps the outcome of a one-side measurement in a small form, carries it through JSON, and works
 * out from two of them how measuring both sides at once would have ended. The order of events in
 * combineSides comes from comparing the two runs' seconds, so both must count from the same start.
 */
#include "evaluation/SideRun.h"

#include <algorithm>

namespace lumitra::evaluation {
namespace {

std::optional<float> single(const std::optional<double>& value)
{
    return value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt;
}

nlohmann::json optionalJson(const std::optional<float>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

std::optional<float> optionalFrom(const nlohmann::json& value)
{
    return value.is_number() ? std::optional<float>(value.get<float>()) : std::nullopt;
}

} // namespace

SideRun SideRun::from(const RecordingResult& result, const EvaluatedSide& side)
{
    SideRun run;
    // Outcomes not named here, "error" among them, become Other.
    run.end = result.outcome == "finished"      ? End::Finished
              : result.outcome == "weak-signal" ? End::WeakSignal
              : result.outcome == "no-pulse"    ? End::NoPulse
                                                : End::Other;
    // A finished measurement stays finished; otherwise the side's own flag outranks the way the
    // measurement ended.
    if (run.end != End::Finished && side.unmeasurable)
        run.end = End::Unmeasurable;
    run.seconds = static_cast<float>(result.seconds);
    run.finalValue = single(side.finalValue);
    run.reference = single(side.reference);
    run.fromSeconds = static_cast<float>(side.fromSeconds);
    run.toSeconds = static_cast<float>(side.toSeconds);
    return run;
}

nlohmann::json SideRun::toJson() const
{
    // Values are known by position and the end by its number, which fromJson spells out; a change
    // to the order here or in End must be made there too.
    return nlohmann::json::array(
        {static_cast<int>(end), seconds, optionalJson(finalValue), optionalJson(reference), fromSeconds, toSeconds});
}

SideRun SideRun::fromJson(const nlohmann::json& json)
{
    SideRun run;
    // An entry of another shape gives the default run: end Other, 0 seconds and no values.
    if (!json.is_array() || json.size() != 6)
        return run;
    const int end = json[0].is_number_integer() ? json[0].get<int>() : 2;
    run.end = end == 0   ? End::Finished
              : end == 1 ? End::WeakSignal
              : end == 3 ? End::NoPulse
              : end == 4 ? End::Unmeasurable
                         : End::Other;
    run.seconds = json[1].is_number() ? json[1].get<float>() : 0.0f;
    run.finalValue = optionalFrom(json[2]);
    run.reference = optionalFrom(json[3]);
    run.fromSeconds = json[4].is_number() ? json[4].get<float>() : 0.0f;
    run.toSeconds = json[5].is_number() ? json[5].get<float>() : 0.0f;
    return run;
}

CombinedMeasurement combineSides(const SideRun& heartrate, const SideRun& spo2, double spo2SecondsAfterHeartrate)
{
    CombinedMeasurement combined;
    const bool spo2GivenUp = spo2.end == SideRun::End::Unmeasurable;
    if (heartrate.done() && !spo2GivenUp && spo2SecondsAfterHeartrate > 0.0) {
        // SpO2 not complete when the wait after the heart rate runs out
        // (nor stopped by the weak-signal stop before it): the heart rate alone.
        const double deadline = static_cast<double>(heartrate.seconds) + spo2SecondsAfterHeartrate;
        // With the heart rate done at 20 s and a wait of 15 s, an SpO2 run ending at 40 s is cut
        // off at 35 s. One ending at exactly 35 s still counts and is handled below.
        if (deadline < static_cast<double>(spo2.seconds)) {
            combined.heartrateReference = heartrate.reference;
            combined.spo2Reference = spo2.reference;
            combined.heartrate = heartrate.finalValue;
            combined.finished = true;
            combined.seconds = deadline;
            return combined;
        }
    }
    combined.heartrateReference = heartrate.reference;
    combined.spo2Reference = spo2.reference;
    combined.weakSignal = spo2.end == SideRun::End::WeakSignal;
    // When both sides stopped early, the earlier stop ends the measurement, and on equal seconds
    // no-pulse wins. The weak-signal flag is then cleared, so at most one of the two is set.
    combined.noPulse = heartrate.end == SideRun::End::NoPulse && !(combined.weakSignal && spo2.seconds < heartrate.seconds);
    if (combined.noPulse)
        combined.weakSignal = false;
    // A weak-signal stop at 24 s hides a heart rate completed at 25 s; a stop at 25 s or later
    // keeps it.
    const bool heartrateShown = heartrate.done() && !(combined.weakSignal && spo2.seconds < heartrate.seconds);
    if (heartrateShown)
        combined.heartrate = heartrate.finalValue;
    // The mirror case: an SpO2 value completed no later than the no-pulse stop is kept.
    const bool spo2Shown = spo2.done() && !(combined.noPulse && heartrate.seconds < spo2.seconds);
    if (spo2Shown)
        combined.spo2 = spo2.finalValue;
    combined.finished = heartrate.done() && (spo2.done() || spo2GivenUp);
    // Two completed sides end with the later one, 20 and 28 s giving 28. A given-up SpO2 side adds
    // no time. In the last branch a completed side counts as 0, so the end comes from the side
    // that did not complete.
    if (combined.finished)
        combined.seconds = spo2GivenUp ? heartrate.seconds : std::max(heartrate.seconds, spo2.seconds);
    else if (combined.noPulse)
        combined.seconds = heartrate.seconds;
    else if (combined.weakSignal)
        combined.seconds = spo2.seconds;
    else
        combined.seconds = std::max(heartrate.done() ? 0.0f : heartrate.seconds, spo2.done() ? 0.0f : spo2.seconds);
    return combined;
}

} // namespace lumitra::evaluation
