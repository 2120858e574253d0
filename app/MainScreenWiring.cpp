// The measurement screen's services as the application runs them. This is
// the one place that chooses the camera, the trace model and the stores.
#include "app/measurement/DesktopCameras.h"
#include "app/measurement/FrameSourceWords.h"
#include "app/support/FaqScreen.h"
#include "app/support/IntroScreen.h"
#include "app/support/WhatsNewView.h"
#include "app/shared/MainLayout.h"
#include "app/measurement/MainScreenServices.h"
#include "app/measurement/MeasurementPopups.h"
#include "app/measurement/MeasurementScreen.h"
#include "app/measurement/ShownWarnings.h"
#include "health/HealthStoreWriter.h"
#include "history/HistoryStore.h"
#include "history/UserDefaults.h"
#include "lifecycle/AppContext.h"
#include "lifecycle/CameraCalibration.h"
#include "lifecycle/StoredMeasurementRecorder.h"
#include "tuning/TuningSettings.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/ui/FileChooser.h"
#include "platform/foundation/Log.h"
#include "platform/queue/MainQueue.h"
#include "support/DiagnosticsOption.h"
#include "support/FirstTimeNote.h"
#include "support/LaunchVersion.h"
#include "platform/ui/qt/QtAlertPresenter.h"
#include "platform/ui/qt/QtLivePulseTraceView.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "processing/SelectedEstimators.h"
#include "processing/ShownSpo2.h"
#include "platform/foundation/Translation.h"



namespace lumitra::app {
// Fills a struct of callables that the measurement screen calls later. Many of them capture
// `context` or a part of it by reference, and the struct keeps addresses of its settings and
// palette and of `alerts`. Both must therefore outlive the returned services and any copy of them.
MainScreenServices makeMainScreenServices(lifecycle::AppContext& context, platform::ui::AlertPresenter& alerts,
                                          std::shared_ptr<ShownWarnings> shownWarnings)
{
    MainScreenServices services;
    services.settings = &context.tuning();
    services.deviceRow = context.deviceRow();
    // The rows in force choose the estimators; the settings are loaded at
    // start-up, before the first screen.
    services.heartrateProcessing = processing::makeHeartrateEstimator(context.tuning().heartrate());
    services.spo2Processing = processing::makeSpo2Estimator(context.tuning().spo2(), context.deviceRow());
    services.alerts = &alerts;
    services.notifications = &context.notifications();
    services.diagnostics = &context.diagnostics();
    // The capture binds the queue itself, so later calls do not go through `context`. `work` is
    // moved into the queue and runs after the delay, not inside this call.
    services.runAfter = [&queue = context.queue()](double delaySeconds, std::function<void()> work) {
        queue.postAfter(platform::queue::secondsToDuration(delaySeconds), std::move(work));
    };

    services.makeCamera = [&context]() -> std::unique_ptr<capture::MeasurementCamera> { return openChosenCamera(context); };
    services.setLevelsSink = [](capture::MeasurementCamera& camera, capture::FrameLevelsSink& delegate) {
        // The cast is unchecked: a camera given to these callbacks must be a `VideoProcessing`, as
        // the preview camera made below is. Another kind of `MeasurementCamera` would be undefined
        // behaviour, here and in `sourceOf`.
        static_cast<capture::VideoProcessing&>(camera).setLevelsSink(&delegate);
    };
    // Captures nothing, so each callback below keeps its own copy and does not depend on this
    // local, which ends with the function.
    const auto sourceOf = [](const capture::MeasurementCamera& camera) -> const capture::FrameSource& {
        return static_cast<const capture::VideoProcessing&>(camera).source();
    };
    services.cameraStandIn = [sourceOf](const capture::MeasurementCamera& camera) { return standInWords(sourceOf(camera)); };
    services.cameraIsDemonstration = [sourceOf](const capture::MeasurementCamera& camera) { return sourceOf(camera).isDemonstration(); };
    services.cameraProblem = [sourceOf](const capture::MeasurementCamera& camera) { return refusalWords(sourceOf(camera)); };
    // Settings and calibration are read at each call, unlike the estimators above, which are built
    // once from the rows at wiring time. The calibration is looked up by the camera's source, so
    // cameras with different sources can get different ones.
    services.shownSpo2 = [&context, sourceOf](const capture::MeasurementCamera& camera) {
        return processing::ShownSpo2::forRow(
            context.tuning().spo2(), lifecycle::spo2CalibrationFor(context.defaults(), lifecycle::calibrationSourceFor(sourceOf(camera))));
    };
    // The openers are made afresh at each call with the external light setting of that moment; no
    // list is kept between calls.
    services.cameraChoosing.machineCameras = [&context] {
        const auto cameras = desktopCameraOpeners(context.cameraChoice().externalLight).machineCameras();
        return capture::everyCameraOf(*cameras);
    };
    services.cameraChoosing.filming = [sourceOf](const capture::MeasurementCamera& camera) { return sourceOf(camera).asChoice(); };
    // Choosing a camera leaves the external light setting as it is: whatever value `choice`
    // carries is replaced by the context's own before the choice is stored.
    services.cameraChoosing.choose = [&context](const capture::ChosenCamera& choice) {
        capture::ChosenCamera chosen = choice;
        chosen.externalLight = context.cameraChoice().externalLight;
        context.setCameraChoice(std::move(chosen));
    };
    services.cameraChoosing.pickRecording = [&context]() -> std::optional<std::filesystem::path> {
        platform::ui::FileChooser::Request request;
        request.title = _("Measure from a recording");
        request.filter = _("Videos (*.mp4 *.mov *.m4v *.mkv *.avi *.webm);;All files (*)");
        const auto chosen = platform::ui::chooseFile(context.fileChooser(), request);
        // No file chosen gives an empty optional, and the choice of camera is not touched here in
        // either case.
        if (!chosen)
            return std::nullopt;
        return std::filesystem::path(chosen->path);
    };
    // A second `VideoProcessing` over the same source as `camera`, with the context's settings,
    // queue and device row. The caller owns it.
    services.cameraChoosing.makePreviewCamera = [&context, sourceOf](const capture::MeasurementCamera& camera) {
        return std::make_unique<capture::VideoProcessing>(sourceOf(camera), context.tuning(), context.queue(), context.deviceRow());
    };
    services.cameraChoosing.watchPictures = [](capture::MeasurementCamera& camera, capture::VideoProcessing::PictureObserver observer) {
        static_cast<capture::VideoProcessing&>(camera).setPictureObserver(std::move(observer));
    };
    services.shownWarnings = std::move(shownWarnings);
    services.palette = &context.palette();
    services.locale = context.timeAndPlace().locale;
    // Qt 6.4 on the desktop has no camera permission: access is granted.
    services.cameraAccess.authorizationStatus = [] { return platform::camera::AuthorizationStatus::Authorized; };
    // The answer comes before `requestAccess` returns, so a caller must have its own state ready
    // before asking.
    services.cameraAccess.requestAccess = [](std::function<void(bool)> answer) { answer(true); };

    history::UserDefaults& defaults = context.defaults();
    services.recorder = std::make_shared<lifecycle::StoredMeasurementRecorder>(
        defaults, context.healthWriter(), context.ratingPrompt(), context.queue(), recordProblemAlert(alerts));
    // The visitor returns false at the first record, so that older ones do not replace it.
    // `newest` stays empty when no record is visited. The store is opened over `defaults` at each
    // call, so nothing is remembered from an earlier one.
    services.newestRecord = [&defaults]() -> std::optional<history::MeasurementRecord> {
        std::optional<history::MeasurementRecord> newest;
        std::string unread;
        history::HistoryStore(defaults).visitNewestFirst(
            [&newest](history::MeasurementRecord&& record) {
                newest = std::move(record);
                return false;
            },
            unread);
        return newest;
    };
    services.hasFirstTimeNotePopup = [&defaults] { return support::FirstTimeNote::wasShown(defaults); };
    services.setupHK = [&context] { context.healthWriter().askPermission(); };

    services.isReleaseNotesDue = [&context] { return context.launchVersion().releaseNotesDue(); };
    // The screen passed in is not used: this view is shown through `context`, while the
    // introduction and the FAQ below are presented from the screen given to them.
    services.showRemoteReleaseNotesView = [&context](platform::ui::ScreenController&) {
        WhatsNewView::show(context);
    };
    services.showIntro = [](platform::ui::ScreenController& from) { IntroScreen::present(from); };
    services.showFaq = [](platform::ui::ScreenController& from) { FaqScreen::present(from); };
    return services;
}

} // namespace lumitra::app
