/*
 * Builds a real measurement screen whose camera, recorder, estimators, alerts and delayed steps
 * are fakes held within reach of the test, and leaves it shown with its opening animations ended.
 * The services it hands to the screen point back into the fixture, so the fixture has to stay
 * where it was built, and a QApplication has to exist first. A test then goes through
 * startMeasuring(), feeds levels with frames(), and reads the outcome from the fakes or from e().
 */
#pragma once

// Shared by the tests of the application's screens: a measurement screen
// built over fakes at the platform boundary.
#include "app/measurement/MeasurementScreen.h"
#include "measurement/MeasurementTraces.h"
#include "measurement/MeasurementSession.h"
#include "support/DiagnosticsOption.h"
#include "platform/ui/qt/CircularProgressBar.h"
#include "platform/ui/qt/GaugeView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/qt/QtLivePulseTraceView.h"
#include "testing/RunColourScheme.h"
#include "testing/MeasurementFakes.h"
#include "testing/RecordingAlertPresenter.h"
#include "testing/SettingsFixtures.h"
#include "testing/TestDefaults.h"
#include "testing/qt/QtApplication.h"

#include <QLabel>
#include <QPushButton>

#include <memory>
#include <optional>

namespace lumitra::testing {

// A measurement screen with a fake camera, trace, recorder and alerts, and
// estimators that answer from a script; delayed steps wait in a queue.
class ScreenFixture {
public:
    // When the record given as the last one was stored: 20 March 2024, 14:30 UTC.
    static constexpr platform::foundation::Instant kStoredBefore{std::chrono::microseconds(1710945000LL * 1000000)};

    // The lifecycle notifications come from `center`, else from the
    // fixture's own.
    explicit ScreenFixture(std::optional<float> lastHeartrate = std::nullopt,
                           std::optional<float> lastSpo2 = std::nullopt, platform::foundation::NotificationCenter* center = nullptr,
                           std::string deviceRow = "iphone6")
        : settings(makeSettings({{"rawDataSize", 10},
                                 {"skipFramesBetweenMeasurements", 1},
                                 {"TTValidPercent", 40},
                                 {"neededValidHeartrate", 3}},
                                {{"rawDataSize", 5},
                                 {"framesBeforeBeginning", 0},
                                 {"skipFramesBetweenMeasurements", 1},
                                 {"neededValidSpo2", 3}})),
          heartrate(std::make_shared<ScriptedHeartrateEstimator>(settings)),
          spo2(std::make_shared<ScriptedSpo2Estimator>(settings)),
          recorder(std::make_shared<FakeRecorder>())
    {
        // What is handed over by address, or by a callback holding `this`, is read when the screen
        // asks for it, so a test can still change `authorization` or `shownSpo2` after
        // construction.
        app::MainScreenServices services;
        services.settings = &settings;
        services.deviceRow = std::move(deviceRow);
        services.heartrateProcessing = heartrate;
        services.spo2Processing = spo2;
        services.alerts = &alerts;
        services.palette = &runPalette();
        services.notifications = center ? center : &notifications;
        services.diagnostics = &diagnostics;
        services.runAfter = queue.runAfter();
        // The screen owns the camera it is given; `camera` only watches the last one made. It is
        // null until the screen asks for one and must not be used once the screen has let that
        // camera go.
        services.makeCamera = [this] {
            auto made = std::make_unique<FakeCamera>();
            camera = made.get();
            return made;
        };
        // frames() sends its levels to the sink caught here, so it may be called only after the
        // screen has set one; until then `video` is null.
        services.setLevelsSink = [this](capture::MeasurementCamera&, capture::FrameLevelsSink& delegate) { video = &delegate; };
        services.cameraAccess.authorizationStatus = [this] { return authorization; };
        services.cameraAccess.requestAccess = [](std::function<void(bool)> answer) { answer(true); };
        services.recorder = recorder;
        // The newest record the fake recorder saved, else the one stored
        // before the screen came up (if any value of it was given).
        std::optional<history::MeasurementRecord> stored;
        // One value is enough for a stored record, the other then reading 0: ScreenFixture(72.0f)
        // gives a heart rate of 72 and an SpO2 of 0.
        if (lastHeartrate || lastSpo2) {
            stored.emplace();
            stored->heartrate = lastHeartrate.value_or(0.0f);
            stored->spo2 = lastSpo2.value_or(0.0f);
            stored->date = kStoredBefore;
        }
        // `stored` is copied in because it is a local of the constructor, while the recorder is
        // looked at on each call: the first save during a test takes the stored record's place.
        services.newestRecord = [this, stored]() -> std::optional<history::MeasurementRecord> {
            if (recorder->records.empty())
                return stored;
            history::MeasurementRecord newest;
            newest.heartrate = recorder->records.back().heartrate;
            newest.spo2 = recorder->records.back().spo2;
            newest.date = std::chrono::time_point_cast<std::chrono::microseconds>(recorder->records.back().date);
            return newest;
        };
        services.shownSpo2 = [this](const capture::MeasurementCamera&) {
            return shownSpo2.value_or(processing::ShownSpo2::forRow(settings.spo2(), std::nullopt));
        };
        services.hasFirstTimeNotePopup = [] { return true; };
        services.setupHK = [this] { ++healthSetups; };
        screen = std::make_unique<app::MeasurementScreen>(std::move(services));
        screen->resize(375, 667);
        screen->buildIfNeeded();
        screen->show();
        screen->aboutToShow(false);
        // Without this a test could begin in the middle of the opening animations; settle() gives
        // up after 3 seconds.
        settle(screen.get());
    }

    const app::MeasurementScreen::Elements& e() const { return screen->elements(); }
    measurement::MeasurementSession& session() { return *screen->session(); }

    // START through to the measuring state.
    void startMeasuring()
    {
        // Steps the press puts off wait in the queue until it is run by hand. The last pop-up must
        // then be the waiting one, and calling its onDismiss stands for its closing. A failed
        // ASSERT leaves only this method, so the calling test runs on.
        screen->beginButtonPush();
        queue.runAll();
        ASSERT_FALSE(alerts.popups.empty());
        ASSERT_EQ(alerts.popups.back().kind, platform::ui::PopupKind::Waiting);
        alerts.popups.back().onDismiss();
        settle(screen.get());
    }

    platform::foundation::NotificationCenter notifications;
    TestDefaults defaults;
    support::DiagnosticsOption diagnostics{*defaults};
    // Declared before the estimators, which are built from it: members are set up in the order of
    // their declaration.
    tuning::TuningSettings settings;
    std::shared_ptr<ScriptedHeartrateEstimator> heartrate;
    std::shared_ptr<ScriptedSpo2Estimator> spo2;
    std::shared_ptr<FakeRecorder> recorder;
    RecordingAlertPresenter alerts;
    ManualQueue queue;
    FakeCamera* camera = nullptr;
    capture::FrameLevelsSink* video = nullptr;
    void frames(float red, float green, float blue, float hr) { video->takeLevels({red, green, blue, hr}); }
    platform::camera::AuthorizationStatus authorization = platform::camera::AuthorizationStatus::Authorized;
    int healthSetups = 0;
    // Which SpO2 the next START shows; none: the row's rule, uncalibrated.
    std::optional<processing::ShownSpo2> shownSpo2;
    // Declared last so that it is destroyed first, while the fakes and settings it points at are
    // still there.
    std::unique_ptr<app::MeasurementScreen> screen;
};

} // namespace lumitra::testing
