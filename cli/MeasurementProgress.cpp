/*
 * Turns a measurement's events and clock ticks into one line of text that is drawn over and over.
 * The event handlers store the latest state, numbers, progress and advice, and publish() formats
 * them together and hands the line to the draw function. Clock ticks change nothing but the time,
 * and stop redrawing once the measurement has ended. showMeasurementOn() ties this to the
 * callbacks of a run, next to the messages for the terminal.
 */
#include "cli/MeasurementProgress.h"

#include "cli/LiveLine.h"
#include "cli/MeasurementMessages.h"
#include "cli/SignalAdviceWords.h"
#include "measurement/MeasurementRun.h"
#include "platform/foundation/Translation.h"

#include <cstdio>
#include <memory>

namespace lumitra::cli {
namespace {

std::string wholeNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

// Adding 0.5 before the cast rounds to the nearest cell: 0.26 gives 2.6 + 0.5 = 3.1, so 3 cells
// are filled. The loop runs over the width, so progress slightly above 1 still draws ten cells.
std::string bar(double progress)
{
    constexpr int kWidth = 10;
    const int filled = static_cast<int>(progress * kWidth + 0.5);
    std::string text = "[";
    for (int i = 0; i < kWidth; ++i)
        text += i < filled ? '#' : '.';
    return text + "]";
}

const char* endName(measurement::MeasurementEnd end)
{
    switch (end) {
    case measurement::MeasurementEnd::Finished:
    case measurement::MeasurementEnd::Spo2Unmeasurable:
    case measurement::MeasurementEnd::Spo2TooLate: return _("done");
    case measurement::MeasurementEnd::WeakSignal:
    case measurement::MeasurementEnd::CameraFailed: return _("signal too weak");
    case measurement::MeasurementEnd::SourceEnded: return _("recording ended");
    case measurement::MeasurementEnd::NoPulse: return _("no pulse");
    case measurement::MeasurementEnd::Stopped: return _("stopped");
    }
    // The switch has no default, so a compiler with switch warnings can point out an enumerator
    // without a case; such a value ends up here.
    return _("stopped");
}

} // namespace

MeasurementProgress::MeasurementProgress(std::function<void(const std::string& line)> draw) : draw_(std::move(draw))
{
}

void MeasurementProgress::onEvent(double seconds, const measurement::MeasurementEvent& event)
{
    using namespace measurement::measurement_event;
    // Set before the event is handled, because the handlers publish and the line shows this time.
    now_ = seconds;
    std::visit(measurement::EventHandlers{
                   [&](const Started&) { state(_("get ready")); },
                   [&](const MeasuringStarted&) { state(_("measuring")); },
                   [&](const TraceReady&) { state(_("measuring")); },
                   [&](const EstimateAccepted& accepted) {
                       const bool heartrate = accepted.side == measurement::MeasuredSide::Heartrate;
                       // text() draws at once when the number changes, still with the old bar, so
                       // the line is published again after the progress is stored. That also moves
                       // the bar when the rounded number stays the same.
                       text(heartrate ? heartrateText_ : spo2Text_, wholeNumber(accepted.median));
                       (heartrate ? heartrateProgress_ : spo2Progress_) = accepted.progress;
                       publish();
                   },
                   [&](const ValueLost& lost) {
                       // Only the number goes back to dashes; the bar keeps the progress reached
                       // so far.
                       text(lost.side == measurement::MeasuredSide::Heartrate ? heartrateText_ : spo2Text_, "--");
                   },
                   [&](const SideFinished& finished) {
                       text(finished.side == measurement::MeasuredSide::Heartrate ? heartrateText_ : spo2Text_,
                            wholeNumber(finished.value));
                   },
                   [&](const SignalAdvice& advice) {
                       advice_ = signalAdviceShort(advice.check);
                       publish();
                   },
                   [&](const MeasurementEnded& ended) { end(endName(ended.reason)); },
                   [](const auto&) {},
               },
               event);
}

void MeasurementProgress::onClock(double seconds)
{
    now_ = seconds;
    // With the line drawn at 3.40 s, a tick at 3.45 is skipped and one at 3.52 draws.
    if (!ended_ && now_ - drawnAt_ >= 0.1)
        publish();
}

void MeasurementProgress::state(const char* name)
{
    state_ = name;
    publish();
}

void MeasurementProgress::end(const char* name)
{
    ended_ = true;
    state(name);
}

void MeasurementProgress::text(std::string& slot, std::string value)
{
    // Values that round to the same number cause no drawing: 71.8 after 72.2 is still "72".
    if (slot == value)
        return;
    slot = std::move(value);
    publish();
}

void MeasurementProgress::publish()
{
    drawnAt_ = now_;
    char line[160];
    // snprintf cuts a line that is too long for the buffer, as a long translation could make it,
    // instead of writing past its end.
    std::snprintf(line, sizeof line, "%5.1f s  HR %3s %s  SpO2 %3s %s  %s", now_, heartrateText_.c_str(),
                  bar(heartrateProgress_).c_str(), spo2Text_.c_str(), bar(spo2Progress_).c_str(),
                  advice_.empty() ? state_.c_str() : advice_.c_str());
    draw_(line);
}

void showMeasurementOn(LiveLine* progressLine, std::FILE* messages, measurement::MeasurementRunOptions& run)
{
    std::shared_ptr<MeasurementProgress> progress;
    if (progressLine) {
        // Shared, because both callbacks need the same state and it must live as long as either of
        // them. The LiveLine itself is only pointed to, so it has to outlive the run's callbacks.
        progress = std::make_shared<MeasurementProgress>([progressLine](const std::string& line) { progressLine->draw(line); });
        run.onClock = [progress](double seconds) { progress->onClock(seconds); };
    }
    run.onEvent = [progress, messages](double seconds, const measurement::MeasurementEvent& event) {
        // Without a progress line the pointer is empty, and the event goes to the messages alone.
        if (progress)
            progress->onEvent(seconds, event);
        sayOnTerminal(messages, event);
    };
    run.onCountdown = [messages](int secondsLeft) { sayCountdown(messages, secondsLeft); };
}

} // namespace lumitra::cli
