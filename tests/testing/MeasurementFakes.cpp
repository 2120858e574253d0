/*
 * Supplies the scripted answers of the two fake estimators and the short texts by which tests
 * compare measurement events. Each estimator walks its script with a call counter and takes from
 * the tuning settings how many accepted values make it done. The event texts are built by one
 * visitor with a handler for each event type, helped by small functions that name enum values and
 * format numbers. Tests compare these texts literally, so changing a word or a space here changes
 * what they must expect.
 */
#include "testing/MeasurementFakes.h"

#include "tuning/TuningSettings.h"

#include <algorithm>
#include <cstdio>

namespace lumitra::testing {

ScriptedHeartrateEstimator::ScriptedHeartrateEstimator(const tuning::TuningSettings& settings)
    : settings_(settings)
{
}

processing::HeartrateEstimate ScriptedHeartrateEstimator::calculateHeartrate(std::span<const float>)
{
    // Once the calls pass the end, the last pair repeats: with two pairs, calls 0, 1, 2 and 3 use
    // entries 0, 1, 1 and 1. The script needs at least one entry, since size() - 1 would wrap on
    // an empty one.
    const auto& [heartrate, diffPercent] = script[std::min(calls, script.size() - 1)];
    // Read with the same call number as the estimate, before the increment, so both belong to one
    // turn. It stays available through pulseCheck() until the next call.
    check = checks[std::min(calls, checks.size() - 1)];
    ++calls;
    if (frameOf)
        callFrames.push_back(frameOf());
    processing::HeartrateEstimate estimate;
    estimate.heartrate = heartrate;
    estimate.diffPercent = diffPercent;
    estimate.beatsCounted = beatsCounted;
    return estimate;
}

bool ScriptedHeartrateEstimator::isDone(std::size_t acceptedEstimates) const
{
    // True only at the exact count: with 30 needed, both 29 and 31 give false.
    return acceptedEstimates ==
           static_cast<size_t>(settings_.heartrate().neededValidHeartrate);
}

ScriptedSpo2Estimator::ScriptedSpo2Estimator(const tuning::TuningSettings& settings)
    : settings_(settings)
{
}

float ScriptedSpo2Estimator::calculateSpo2(const processing::ColourTraces&, platform::foundation::TextSink* label)
{
    const float value = script[std::min(calls, script.size() - 1)];
    ++calls;
    // The label is optional, so a null one is skipped.
    if (label)
        label->setText("scripted");
    return value;
}

bool ScriptedSpo2Estimator::isDone(std::size_t acceptedValues) const
{
    return acceptedValues == static_cast<size_t>(settings_.spo2().neededValidSpo2);
}

namespace {

const char* sideName(measurement::MeasuredSide side) { return side == measurement::MeasuredSide::Heartrate ? "hr" : "spo2"; }

const char* endName(measurement::MeasurementEnd end)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new one; the "?" below covers values outside the enum.
    switch (end) {
    case measurement::MeasurementEnd::Finished: return "finished";
    case measurement::MeasurementEnd::Spo2Unmeasurable: return "spo2 unmeasurable";
    case measurement::MeasurementEnd::Spo2TooLate: return "spo2 too late";
    case measurement::MeasurementEnd::Stopped: return "stopped";
    case measurement::MeasurementEnd::WeakSignal: return "weak signal";
    case measurement::MeasurementEnd::NoPulse: return "no pulse";
    case measurement::MeasurementEnd::SourceEnded: return "source ended";
    case measurement::MeasurementEnd::CameraFailed: return "camera failed";
    }
    return "?";
}

const char* refusalName(measurement::StartRefusal refusal)
{
    switch (refusal) {
    case measurement::StartRefusal::UnusableSettings: return "unusable settings";
    case measurement::StartRefusal::NothingSelected: return "nothing selected";
    case measurement::StartRefusal::NoCameraAccess: return "no camera access";
    case measurement::StartRefusal::Spo2NeedsCalibration: return "spo2 needs calibration";
    }
    return "?";
}

std::string number(double value)
{
    char text[32];
    // %g drops trailing zeros and keeps six significant digits, so 70.0 reads "70" and 97.25 reads
    // "97.25".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

std::string EventLog::describe(const measurement::MeasurementEvent& event)
{
    using namespace measurement::measurement_event;
    // std::visit needs a handler for every alternative, so a new event type does not compile until
    // it gets a text here. That is why measured frames have one too, although the observer filters
    // them out earlier.
    return std::visit(
        measurement::EventHandlers{
            [](const StartRefused& e) { return std::string("refused ") + refusalName(e.reason); },
            [](const Started& e) {
                return std::string("started") +
                       (e.spo2Withheld ? std::string(" (spo2 withheld: ") + processing::spo2WithheldName(*e.spo2Withheld) + ")"
                                       : std::string());
            },
            [](const CountdownStarted& e) { return "countdown " + number(e.seconds); },
            [](const MeasuringStarted&) { return std::string("measuring"); },
            [](const FrameMeasured&) { return std::string("frame"); },
            [](const TraceReady&) { return std::string("trace ready"); },
            [](const EstimateAccepted& e) {
                return std::string("accepted ") + sideName(e.side) + " " + number(e.value) + " @" +
                       std::to_string(e.frame);
            },
            [](const EstimateRejected& e) {
                return std::string("rejected ") + sideName(e.side) + " " + number(e.value) + " @" +
                       std::to_string(e.frame);
            },
            [](const ValueLost& e) { return std::string("lost ") + sideName(e.side); },
            [](const SignalAdvice& e) { return std::string("advice ") + processing::pulseCheckName(e.check); },
            [](const SideFinished& e) { return std::string("finished ") + sideName(e.side) + " " + number(e.value); },
            [](const MeasurementEnded& e) {
                std::string text = std::string("ended ") + endName(e.reason);
                // Both values are printed for a stored end, even if only one side was measured.
                if (measurement::isStored(e.reason))
                    text += " hr " + number(e.heartrate) + " spo2 " + number(e.spo2);
                if (e.spo2Calibrated)
                    text += " (calibrated)";
                if (e.spo2Withheld)
                    text += std::string(" spo2 withheld: ") + processing::spo2WithheldName(*e.spo2Withheld);
                // With both sides missing, the text is "ended source ended missing hr spo2".
                if (e.reason == measurement::MeasurementEnd::SourceEnded)
                    text += std::string(" missing") + (e.missingHeartrate ? " hr" : "") + (e.missingSpo2 ? " spo2" : "");
                if (e.reason == measurement::MeasurementEnd::NoPulse)
                    text += std::string(" ") + processing::pulseCheckName(e.check);
                // Checked independently of the end reason; a problem of None adds nothing.
                if (e.cameraProblem == capture::CameraStartProblem::NoCamera)
                    text += " (no camera)";
                else if (e.cameraProblem == capture::CameraStartProblem::NoTorch)
                    text += " (no torch)";
                else if (e.cameraProblem == capture::CameraStartProblem::CannotOpen)
                    text += " (cannot open)";
                return text;
            },
        },
        event);
}

size_t EventLog::count(const std::string& event) const
{
    // Matches whole texts, so "accepted hr 70" does not count "accepted hr 70 @35".
    return static_cast<size_t>(std::count(events.begin(), events.end(), event));
}

const std::string& EventLog::last() const
{
    // Static, so the returned reference stays valid after the call. A reference to a real event
    // lasts only until the log changes.
    static const std::string none = "(no event)";
    return events.empty() ? none : events.back();
}

} // namespace lumitra::testing
