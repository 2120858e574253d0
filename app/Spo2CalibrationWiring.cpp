// The calibration screen's services as the application runs them: the
// app's camera, as the measurement screen chooses it, and the user's defaults.
#include "app/measurement/DesktopCameras.h"
#include "lifecycle/CameraCalibration.h"
#include "app/measurement/Spo2CalibrationScreen.h"
#include "lifecycle/AppContext.h"
#include "platform/queue/MainQueue.h"

namespace lumitra::app {

// Like the measurement screen's services, these keep references and addresses into `context`,
// which must outlive them. Settings and defaults are shared with the rest of the application, not
// copied.
Spo2CalibrationScreen::Services spo2CalibrationServices(lifecycle::AppContext& context)
{
    Spo2CalibrationScreen::Services services;
    services.settings = &context.tuning();
    services.deviceRow = context.deviceRow();
    services.defaults = &context.defaults();
    services.palette = &context.palette();
    services.locale = context.timeAndPlace().locale;
    services.runAfter = [&queue = context.queue()](double delaySeconds, std::function<void()> work) {
        queue.postAfter(platform::queue::secondsToDuration(delaySeconds), std::move(work));
    };
    services.makeCamera = [&context]() -> std::unique_ptr<capture::MeasurementCamera> { return openChosenCamera(context); };
    services.setLevelsSink = [](capture::MeasurementCamera& camera, capture::FrameLevelsSink& sink) {
        // Unchecked cast, here and below: the camera must be a `VideoProcessing`.
        static_cast<capture::VideoProcessing&>(camera).setLevelsSink(&sink);
    };
    // The measurement screen's `shownSpo2` looks its calibration up with this same function. Both
    // sides must keep using it, or a calibration stored under one source would not be found under
    // the other.
    services.calibrationSource = [](const capture::MeasurementCamera& camera) {
        return lifecycle::calibrationSourceFor(static_cast<const capture::VideoProcessing&>(camera).source());
    };
    return services;
}

} // namespace lumitra::app
