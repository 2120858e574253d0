/*
 * Builds the words and buttons of the measurement screen's pop-ups and alerts, and mostly leaves
 * showing them to the caller. The pop-up builders fill a PopupRequest from a refusal, a countdown
 * or an end, and several start from the shared warning() and change what differs. An end that
 * needs no pop-up gives an empty optional, and a camera problem that needs no title gives null, so
 * callers test before showing. recordProblemAlert works differently: it returns a function that
 * shows the alert itself.
 */
#include "app/measurement/MeasurementPopups.h"

#include "app/measurement/SignalAdviceText.h"
#include "platform/foundation/Translation.h"

#include <cctype>

namespace lumitra::app {
namespace {

// Closes on a tap outside as well as by Done. cameraFailedPopup starts from this request and keeps
// that, while unusableSettingsPopup fills its own and leaves the flag at its default.
platform::ui::PopupRequest warning(std::string title, std::string text)
{
    platform::ui::PopupRequest request;
    request.kind = platform::ui::PopupKind::Warning;
    request.title = std::move(title);
    request.subtitle = std::move(text);
    request.closeButtonTitle = _("Done");
    request.closeOnTapOutside = true;
    return request;
}

// Fills the %1 in "before %1 was found". The last branch is the fallback, so an end with neither
// flag set would also read "an SpO2 value".
std::string missingOf(const measurement::measurement_event::MeasurementEnded& ended)
{
    return ended.missingHeartrate && ended.missingSpo2 ? _("a heart rate or SpO2 value")
           : ended.missingHeartrate                    ? _("a heart rate")
                                                       : _("an SpO2 value");
}

} // namespace

platform::ui::PopupRequest unusableSettingsPopup(const std::string& problem)
{
    platform::ui::PopupRequest request;
    request.kind = platform::ui::PopupKind::Error;
    request.title = _("Measurements cannot start");
    request.subtitle = _("The tuning settings cannot be used, so no measurement can start:\n") + problem;
    request.closeButtonTitle = _("Done");
    return request;
}

// `problem` is used for UnusableSettings alone. NoCameraAccess leaves the switch for the return at
// the bottom, so the camera text is also the answer for a value that no case names.
platform::ui::PopupRequest startRefusedPopup(measurement::StartRefusal reason, const std::string& problem)
{
    switch (reason) {
    case measurement::StartRefusal::UnusableSettings: return unusableSettingsPopup(problem);
    case measurement::StartRefusal::NothingSelected:
        return warning(_("Nothing to run"), _("You have disabled both heartrate and spo2 measurements. "
                                         "Enable at least one of them before tapping START."));
    case measurement::StartRefusal::Spo2NeedsCalibration:
        return warning(_("SpO2 needs a calibration"),
                       _("SpO2 is not measured on this camera until it is calibrated: choose Options \u203a Calibrate "
                       "SpO2 and measure once while wearing a clip oximeter. Select Heart rate to measure it alone."));
    case measurement::StartRefusal::NoCameraAccess: break;
    }
    return warning(_("No Camera Access"),
                   _("Without camera access this app won't work. It's essential for Lumitra to have access to the "
                   "Camera. Please allow Lumitra to use the camera in your desktop's privacy settings."));
}

// The measurement goes on from `onDismiss`: the screen passes a callback that tells the session
// the countdown has finished.
platform::ui::PopupRequest countdownPopup(double seconds, std::function<void()> onDismiss)
{
    platform::ui::PopupRequest waiting;
    waiting.kind = platform::ui::PopupKind::Waiting;
    waiting.title = _("Starting ...");
    waiting.subtitle = _("Cover the camera with your fingertip, a light behind it...");
    waiting.durationSeconds = seconds;
    waiting.onDismiss = std::move(onDismiss);
    return waiting;
}

platform::ui::PopupRequest cameraFailedPopup()
{
    platform::ui::PopupRequest error = warning(_("Error"), _("There seems to be a problem with the video camera. Check your camera settings."));
    error.kind = platform::ui::PopupKind::Error;
    return error;
}

// None and CannotOpen give null, and showEnd then skips the title alert and goes straight to the
// camera pop-up.
const char* cameraProblemTitle(capture::CameraStartProblem problem)
{
    switch (problem) {
    case capture::CameraStartProblem::NoCamera: return _("Camera not found");
    case capture::CameraStartProblem::NoTorch: return _("Torch not found or not supported by this device.");
    case capture::CameraStartProblem::None:
    case capture::CameraStartProblem::CannotOpen: break;
    }
    return nullptr;
}

// `showFaq` is moved into a button in two of the cases. One call runs one case, so it is moved at
// most once.
std::optional<platform::ui::PopupRequest> endedPopup(const measurement::measurement_event::MeasurementEnded& ended, std::function<void()> showFaq)
{
    switch (ended.reason) {
    case measurement::MeasurementEnd::SourceEnded:
        return warning(_("Recording ended"),
                       withValues(_("The recording ended before %1 was found, so nothing was stored. A measurement needs about "
                                    "30 seconds of a fingertip held still on the lens and its light."),
                                  {missingOf(ended)}));
    case measurement::MeasurementEnd::WeakSignal: {
        platform::ui::PopupRequest request =
            warning(_("Got problems?"), _("If you keep getting '--' spo2 values, remove your finger, then press START, and "
                                     "replace your finger on the camera lens after \xC2\xBD-1 second."));
        request.buttons.push_back({_("Read FAQ"), std::move(showFaq), {}});
        return request;
    }
    case measurement::MeasurementEnd::NoPulse: {
        // The same status and instruction that showSignalAdvice puts on the screen's two lines,
        // joined here as "status: instruction".
        const SignalAdviceText text = signalAdviceText(ended.check);
        platform::ui::PopupRequest request = warning(_("Finger check"), std::string(text.status) + ": " + text.instruction);
        request.buttons.push_back({_("Read FAQ"), std::move(showFaq), {}});
        return request;
    }
    case measurement::MeasurementEnd::CameraFailed: return cameraFailedPopup();
    case measurement::MeasurementEnd::Finished:
    case measurement::MeasurementEnd::Spo2Unmeasurable:
    case measurement::MeasurementEnd::Spo2TooLate:
    case measurement::MeasurementEnd::Stopped: break;
    }
    return std::nullopt;
}

// The returned function keeps a reference to `alerts`, so the presenter must outlive it.
lifecycle::RecordProblemTeller recordProblemAlert(platform::ui::AlertPresenter& alerts)
{
    return [&alerts](lifecycle::RecordProblem problem, const std::string& details) {
        if (problem == lifecycle::RecordProblem::NotInHistory) {
            alerts.showOkAlert(withValues(_("The measurement could not be saved in your history: %1"), {details}), _("Not saved"));
            return;
        }
        // The full stop goes on first, so text[0] exists even when `details` is empty. The cast to
        // unsigned char matters because std::toupper is undefined for a negative char. "access was
        // denied" becomes "Access was denied."
        std::string text = details + ".";
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        alerts.showOkAlert(text, _("Not saved in the health store"));
    };
}

} // namespace lumitra::app
