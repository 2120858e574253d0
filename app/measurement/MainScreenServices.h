#pragma once

#include "capture/ChosenCamera.h"
#include "capture/VideoProcessing.h"
#include "history/MeasurementRecord.h"
#include "measurement/CameraAccess.h"
#include "measurement/MeasurementSession.h"
#include "measurement/MeasurementRecorder.h"
#include "measurement/MeasurementServices.h"
#include "platform/foundation/DeviceLocale.h"
#include "platform/ui/Palette.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumitra::lifecycle {
class AppContext;
} // namespace lumitra::lifecycle

namespace lumitra::platform::foundation {
class NotificationCenter;
} // namespace lumitra::platform::foundation

namespace lumitra::platform::ui {
class AlertPresenter;
class ScreenController;
} // namespace lumitra::platform::ui

namespace lumitra::processing {
class HeartrateEstimator;
class Spo2Estimator;
} // namespace lumitra::processing

namespace lumitra::support {
class DiagnosticsOption;
} // namespace lumitra::support

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::app {

class ShownWarnings;

// Everything the measurement screen works with that is not a widget of
// its own. makeMainScreenServices() builds the application's set; tests
// build theirs from fakes at the platform boundary.
struct MainScreenServices {
    const tuning::TuningSettings* settings = nullptr;
    // The device row of the run's machine: the value labels' size follows it.
    std::string deviceRow;
    // The estimators of the rows in force; the screen keeps them.
    std::shared_ptr<processing::HeartrateEstimator> heartrateProcessing;
    std::shared_ptr<processing::Spo2Estimator> spo2Processing;
    platform::ui::AlertPresenter* alerts = nullptr;
    measurement::RunAfter runAfter;
    // Where the application's trips to the background are told; missing:
    // the screen hears of none.
    platform::foundation::NotificationCenter* notifications = nullptr;
    // Whether the SpO2 estimator's line is shown; missing: never.
    const support::DiagnosticsOption* diagnostics = nullptr;
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };

    // The camera object, created at screen set-up and owned by the screen;
    // `setLevelsSink` hands its frames and its end to the measurement.
    std::function<std::unique_ptr<capture::MeasurementCamera>()> makeCamera;
    std::function<void(capture::MeasurementCamera&, capture::FrameLevelsSink&)> setLevelsSink;
    // What stands in for the camera (a recording), for the status line;
    // empty or missing: the machine's own camera.
    std::function<std::string(const capture::MeasurementCamera&)> cameraStandIn;
    // True when the camera shows how a measurement goes (the bundled
    // sample): its values are shown, and nothing is stored. Missing: false.
    std::function<bool(const capture::MeasurementCamera&)> cameraIsDemonstration;
    // Why the camera asked for could not be used; empty: no problem.
    std::function<std::string(const capture::MeasurementCamera&)> cameraProblem;
    // The warnings already said this run, shared by every rebuilt screen;
    // missing: the screen keeps its own.
    std::shared_ptr<ShownWarnings> shownWarnings;
    // The locale and zone dates are shown in; missing: this machine's.
    platform::foundation::DeviceLocale locale = platform::foundation::DeviceLocale::ofThisMachine();
    // The colours the screen is built in; missing: the light scheme's.
    const platform::ui::Palette* palette = &platform::ui::Palette::light();
    measurement::CameraAccess cameraAccess;

    // The camera choice in the window, and the preview that checks the
    // light; missing `choose`: the screen offers no choice and no preview.
    struct CameraChoosing {
        // The machine's cameras, as the choice lists them.
        std::function<std::vector<std::shared_ptr<platform::camera::CaptureDevice>>()> machineCameras;
        // What the camera object films with, as a choice.
        std::function<capture::ChosenCamera(const capture::MeasurementCamera&)> filming;
        // Makes `choice` the one the next camera object films with.
        std::function<void(const capture::ChosenCamera& choice)> choose;
        // A recording file the user picks; none when cancelled.
        std::function<std::optional<std::filesystem::path>()> pickRecording;
        // Another camera object on what `camera` films with, for the preview
        // before a measurement.
        std::function<std::unique_ptr<capture::VideoProcessing>(const capture::MeasurementCamera& camera)> makePreviewCamera;
        // Hands the pixels of every frame `camera` measures to `observer`.
        std::function<void(capture::MeasurementCamera& camera, capture::VideoProcessing::PictureObserver observer)> watchPictures;
    } cameraChoosing;

    // Asked at each START: which SpO2 the measurement shows, with the
    // calibration of the camera about to measure (the screen's camera).
    // Missing: the SpO2 row's rule without a calibration.
    std::function<processing::ShownSpo2(const capture::MeasurementCamera&)> shownSpo2;

    std::shared_ptr<measurement::MeasurementRecorder> recorder;
    // The newest stored record, for the last-measurement panel: read at
    // start and after each measurement, so that it shows one stored record
    // and never the values of a run that stored nothing. Missing: none.
    std::function<std::optional<history::MeasurementRecord>()> newestRecord;

    // Start-up steps that other screens and stores provide; a missing one is
    // skipped.
    std::function<bool()> isReleaseNotesDue;        // not the first launch and the version changed
    std::function<void(platform::ui::ScreenController&)> showRemoteReleaseNotesView;
    std::function<bool()> hasFirstTimeNotePopup;
    std::function<void()> setupHK;
    std::function<void(platform::ui::ScreenController&)> showIntro;
    std::function<void(platform::ui::ScreenController&)> showFaq;
};

// The application's services for the measurement screen, on the run's
// context, saying what goes wrong with `alerts` and keeping what was said
// in `shownWarnings` (none: the screen keeps its own).
MainScreenServices makeMainScreenServices(lifecycle::AppContext& context, platform::ui::AlertPresenter& alerts,
                                          std::shared_ptr<ShownWarnings> shownWarnings = nullptr);
} // namespace lumitra::app
