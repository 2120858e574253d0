#pragma once

#include "lifecycle/StoredMeasurementRecorder.h"
#include "measurement/MeasurementEvents.h"
#include "platform/ui/AlertPresenter.h"

#include <functional>
#include <optional>
#include <string>

namespace lumitra::app {

// The measurement screen's pop-ups, in its words.

// The tuning settings cannot be used: it names each file's problem and says
// that measurements cannot start.
platform::ui::PopupRequest unusableSettingsPopup(const std::string& problem);
// Why START did nothing.
platform::ui::PopupRequest startRefusedPopup(measurement::StartRefusal reason, const std::string& problem);
// The countdown: the finger goes on the lens; `onDismiss` runs once it has closed.
platform::ui::PopupRequest countdownPopup(double seconds, std::function<void()> onDismiss);
platform::ui::PopupRequest cameraFailedPopup();
// The OK alert's title that says why the camera did not start, before the
// pop-up; null when the log says it.
const char* cameraProblemTitle(capture::CameraStartProblem problem);
// Why a measurement ended without a result, with the FAQ a button away
// where it helps; none for an end that needs no word.
std::optional<platform::ui::PopupRequest> endedPopup(const measurement::measurement_event::MeasurementEnded& ended,
                                       std::function<void()> showFaq);

// What could not be stored, said in an OK alert on `alerts`.
lifecycle::RecordProblemTeller recordProblemAlert(platform::ui::AlertPresenter& alerts);

} // namespace lumitra::app
