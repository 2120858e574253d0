/*
 * Turns the events of a measurement into "Title: text" lines on a C stream. sayOnTerminal finds
 * out which event it holds and passes refusals to sayRefusal and endings to sayEnd, which choose
 * the words by reason and write them through say. sayCountdown writes its own short line. Nothing
 * is kept between calls, and a null stream means silence.
 */
#include "cli/MeasurementMessages.h"

#include "cli/SignalAdviceWords.h"
#include "platform/foundation/Translation.h"

#include <string>

namespace lumitra::cli {
namespace {

void say(std::FILE* stream, const std::string& title, const std::string& text)
{
    // Flushed at once, because a buffered stream would otherwise hold the message back until after
    // the moment it speaks of.
    std::fprintf(stream, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stream);
}

// Expects at least one of the two flags to be set, since the last branch answers with SpO2 without
// testing for it.
std::string missingOf(const measurement::measurement_event::MeasurementEnded& ended)
{
    return ended.missingHeartrate && ended.missingSpo2 ? _("a heart rate or SpO2 value")
           : ended.missingHeartrate                    ? _("a heart rate")
                                                       : _("an SpO2 value");
}

void sayRefusal(std::FILE* stream, const measurement::measurement_event::StartRefused& refused)
{
    switch (refused.reason) {
    case measurement::StartRefusal::UnusableSettings:
        // The problem found in the settings follows the general sentence on a line of its own.
        say(stream, _("Measurements cannot start"),
            _("The tuning settings cannot be used, so no measurement can start:\n") + refused.problem);
        return;
    case measurement::StartRefusal::NothingSelected:
        say(stream, _("Nothing to run"), _("You have disabled both heartrate and spo2 measurements. Enable at least one "
                                      "of them before tapping START."));
        return;
    case measurement::StartRefusal::Spo2NeedsCalibration:
        say(stream, _("SpO2 needs a calibration"),
            _("SpO2 is not measured on this camera until it is calibrated: measure once while wearing a clip oximeter, "
            "with lumitra calibrate --spo2 VALUE (its reading). --only hr measures the heart rate alone."));
        return;
    case measurement::StartRefusal::NoCameraAccess:
        say(stream, _("No Camera Access"),
            _("Without camera access this app won't work. It's essential for Lumitra to have access to the Camera. "
            "Please allow Lumitra to use the camera in your desktop's privacy settings."));
        return;
    }
}

void sayEnd(std::FILE* stream, const measurement::measurement_event::MeasurementEnded& ended)
{
    switch (ended.reason) {
    case measurement::MeasurementEnd::CameraFailed:
        // The two known causes get a line of their own, and the general "Error" line follows in
        // either case. A missing torch therefore prints two lines, another camera failure one.
        if (ended.cameraProblem == capture::CameraStartProblem::NoCamera)
            say(stream, _("Camera not found"), "");
        else if (ended.cameraProblem == capture::CameraStartProblem::NoTorch)
            say(stream, _("Torch not found or not supported by this device."), "");
        say(stream, _("Error"), _("There seems to be a problem with the video camera. Check your camera settings."));
        return;
    case measurement::MeasurementEnd::SourceEnded:
        say(stream, _("Recording ended"),
            withValues(_("The recording ended before %1 was found, so nothing was stored. A measurement needs about "
                         "30 seconds of a fingertip held still on the lens and its light."),
                       {missingOf(ended)}));
        return;
    case measurement::MeasurementEnd::WeakSignal:
        say(stream, _("Got problems?"),
            _("If you keep getting '--' spo2 values, remove your finger, then press START, and replace your finger on "
              "the camera lens after \xC2\xBD-1 second."));
        return;
    case measurement::MeasurementEnd::NoPulse: say(stream, _("Finger check"), signalAdviceText(ended.check)); return;
    // These endings print nothing here; the summary of the measure command reports them with its
    // outcome line and advice.
    case measurement::MeasurementEnd::Finished:
    case measurement::MeasurementEnd::Spo2Unmeasurable:
    case measurement::MeasurementEnd::Spo2TooLate:
    case measurement::MeasurementEnd::Stopped: return;
    }
}

} // namespace

void sayOnTerminal(std::FILE* stream, const measurement::MeasurementEvent& event)
{
    // The measure command passes null in JSON mode.
    if (stream == nullptr)
        return;
    // The tests run in order and an event matches at most one. Signal advice also needs a text
    // whose first character is not the terminator, so a finger check without words prints no bare
    // title; it falls through to the last test, which does not match either.
    if (const auto* refused = std::get_if<measurement::measurement_event::StartRefused>(&event))
        sayRefusal(stream, *refused);
    else if (std::holds_alternative<measurement::measurement_event::CountdownStarted>(event))
        say(stream, _("Starting ..."), _("Cover the camera with your fingertip, a light behind it..."));
    else if (const auto* advice = std::get_if<measurement::measurement_event::SignalAdvice>(&event); advice && *signalAdviceText(advice->check))
        say(stream, _("Finger check"), signalAdviceText(advice->check));
    else if (const auto* ended = std::get_if<measurement::measurement_event::MeasurementEnded>(&event))
        sayEnd(stream, *ended);
}

void sayCountdown(std::FILE* stream, int secondsLeft)
{
    // The same rule as in sayOnTerminal, so a caller can pass one stream to both without checking
    // it.
    if (stream == nullptr)
        return;
    std::fprintf(stream, "  %d ...\n", secondsLeft);
    std::fflush(stream);
}

} // namespace lumitra::cli
