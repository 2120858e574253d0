#include "app/measurement/MeasurementPopups.h"

#include "app/measurement/SignalAdviceText.h"

#include <cctype>

namespace lumitra {
namespace {

PopupRequest warning(std::string title, std::string text)
{
    PopupRequest request;
    request.kind = PopupKind::Warning;
    request.title = std::move(title);
    request.subtitle = std::move(text);
    request.closeButtonTitle = "Done";
    request.closeOnTapOutside = true;
    return request;
}

std::string missingOf(const measurement_event::MeasurementEnded& ended)
{
    return ended.missingHeartrate && ended.missingSpo2 ? "a heart rate or SpO2 value"
           : ended.missingHeartrate                    ? "a heart rate"
                                                       : "an SpO2 value";
}

} // namespace

PopupRequest unusableSettingsPopup(const std::string& problem)
{
    PopupRequest request;
    request.kind = PopupKind::Error;
    request.title = "Measurements cannot start";
    request.subtitle = "The tuning settings cannot be used, so no measurement can start:\n" + problem;
    request.closeButtonTitle = "Done";
    return request;
}

PopupRequest startRefusedPopup(StartRefusal reason, const std::string& problem)
{
    switch (reason) {
    case StartRefusal::UnusableSettings: return unusableSettingsPopup(problem);
    case StartRefusal::NothingSelected:
        return warning("Nothing to run", "You have disabled both heartrate and spo2 measurements. "
                                         "Enable at least one of them before tapping START.");
    case StartRefusal::NoCameraAccess: break;
    }
    return warning("No Camera Access",
                   "Without camera access this app won't work. It's essential for Lumitra to have access to the "
                   "Camera. Please allow Lumitra to use the camera in your desktop's privacy settings.");
}

PopupRequest countdownPopup(double seconds, std::function<void()> onDismiss)
{
    PopupRequest waiting;
    waiting.kind = PopupKind::Waiting;
    waiting.title = "Starting ...";
    waiting.subtitle = "Cover flash and camera lens with finger...";
    waiting.durationSeconds = seconds;
    waiting.onDismiss = std::move(onDismiss);
    return waiting;
}

PopupRequest cameraFailedPopup()
{
    PopupRequest error = warning("Error", "There seems to be a problem with the video camera. Check your camera settings.");
    error.kind = PopupKind::Error;
    return error;
}

const char* cameraProblemTitle(CameraStartProblem problem)
{
    switch (problem) {
    case CameraStartProblem::NoCamera: return "Camera not found";
    case CameraStartProblem::NoTorch: return "Torch not found or not supported by this device.";
    case CameraStartProblem::None:
    case CameraStartProblem::CannotOpen: break;
    }
    return nullptr;
}

std::optional<PopupRequest> endedPopup(const measurement_event::MeasurementEnded& ended, std::function<void()> showFaq)
{
    switch (ended.reason) {
    case MeasurementEnd::SourceEnded:
        return warning("Recording ended", "The recording ended before " + missingOf(ended) +
                                              " was found, so nothing was stored. A measurement needs about 30 "
                                              "seconds of a fingertip held still on the lens and its light.");
    case MeasurementEnd::WeakSignal: {
        PopupRequest request =
            warning("Got problems?", "If you keep getting '--' spo2 values, remove your finger, then tap START, and "
                                     "replace your finger on the flash and camera lens after \xC2\xBD-1 second.");
        request.buttons.push_back({"Read FAQ", std::move(showFaq), {}});
        return request;
    }
    case MeasurementEnd::NoPulse: {
        const SignalAdviceText text = signalAdviceText(ended.check);
        PopupRequest request = warning("Finger check", std::string(text.status) + ": " + text.instruction);
        request.buttons.push_back({"Read FAQ", std::move(showFaq), {}});
        return request;
    }
    case MeasurementEnd::CameraFailed: return cameraFailedPopup();
    case MeasurementEnd::Finished:
    case MeasurementEnd::Spo2Unmeasurable:
    case MeasurementEnd::Spo2TooLate:
    case MeasurementEnd::Stopped: break;
    }
    return std::nullopt;
}

RecordProblemTeller recordProblemAlert(AlertPresenter& alerts)
{
    return [&alerts](RecordProblem problem, const std::string& details) {
        if (problem == RecordProblem::NotInHistory) {
            alerts.showOkAlert("The measurement could not be saved in your history: " + details, "Not saved");
            return;
        }
        std::string text = details + ".";
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        alerts.showOkAlert(text, "Not saved in the health store");
    };
}

} // namespace lumitra
