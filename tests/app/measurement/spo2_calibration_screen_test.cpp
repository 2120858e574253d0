// Options › Calibrate SpO2 as the user goes through it: the steps, the
// measurement, the reading typed (a wrong one refused), the calibration
// shown, redone and removed; its pictures in light and dark.
#include "app/measurement/Spo2CalibrationScreen.h"

#include "capture/FrameLevelsSink.h"
#include "capture/FrameReduction.h"
#include "history/Spo2CalibrationStore.h"
#include "testing/RunColourScheme.h"
#include "testing/LensRecordings.h"
#include "testing/MeasurementFakes.h"
#include "testing/TestDefaults.h"
#include "testing/qt/QtApplication.h"
#include "testing/qt/ScreenshotSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace lumitra::app {
namespace {

using Step = lifecycle::Spo2CalibrationFlow::Step;

// Runs the calibration screen on fakes: a hand-driven queue, a fake camera and a fixed clock. The
// test decides when queued work runs and which frames arrive, so a whole measurement passes
// without waiting for real time.
class Spo2CalibrationScreenTest : public ::testing::Test {
protected:
    // The source says which camera the calibration belongs to; nullopt stands for a recording,
    // which has none.
    std::unique_ptr<Spo2CalibrationScreen> makeScreen(std::optional<history::CalibrationSource> source)
    {
        Spo2CalibrationScreen::Services services;
        services.settings = &settings_;
        services.deviceRow = "iphone6";
        // The tests open their own store on these same defaults, so they see what the screen
        // really saved.
        services.defaults = &*defaults_;
        services.palette = &testing::runPalette();
        services.runAfter = queue_.runAfter();
        // The screen owns the camera. camera_ only looks at it, and may be used only while the
        // screen still holds that camera.
        services.makeCamera = [this] {
            auto camera = std::make_unique<testing::FakeCamera>();
            camera_ = camera.get();
            return camera;
        };
        // Keeps the sink the screen wants its levels sent to, so that feed() can play the part of
        // the camera.
        services.setLevelsSink = [this](capture::MeasurementCamera&, capture::FrameLevelsSink& sink) { sink_ = &sink; };
        services.calibrationSource = [source](const capture::MeasurementCamera&) { return source; };
        // A fixed time keeps texts and pictures the same from run to run.
        services.now = [] { return platform::foundation::instantFromMicroseconds(1767225600000000); };
        auto screen = std::make_unique<Spo2CalibrationScreen>(std::move(services));
        screen->resize(375, 667);
        screen->buildIfNeeded();
        screen->show();
        return screen;
    }

    // The frames of a fingertip until the measurement is over, or `frames` of them.
    void feed(Spo2CalibrationScreen& screen, int frames = 1 << 30)
    {
        // Runs what the press on Start has queued, before the first frame is delivered.
        queue_.runAll();
        for (const auto& frame : testing::lensRecording({{testing::LensScene::Fingertip, 90.0}}, 72.0, 0.3, 15.0)) {
            // With frames = 200 exactly 200 frames go in, unless the step changes earlier; the
            // default is too large to be reached. Each call plays the recording from its beginning
            // again.
            if (frames-- <= 0 || screen.flow()->step() != Step::Measuring)
                break;
            sink_->takeLevels({frame.red, frame.green, frame.blue, frame.red});
            // Run after every frame, so the step tested at the top of the loop is up to date.
            queue_.runAll();
        }
    }

    void shoot(QWidget& screen, const char* name)
    {
        QTest::qWait(20);
        testing::saveScreenshot(&screen, QString::fromLatin1(name));
    }

    // The screen gets pointers to these members. It is a local of each test, so it is gone before
    // they are.
    tuning::TuningSettings settings_ = testing::shippedDesktopSettings();
    testing::TestDefaults defaults_;
    testing::ManualQueue queue_;
    testing::FakeCamera* camera_ = nullptr;
    capture::FrameLevelsSink* sink_ = nullptr;
    const history::CalibrationSource webcam_ = history::CalibrationSource::camera("HD Webcam");
};

TEST_F(Spo2CalibrationScreenTest, WalksThroughACalibrationAndShowsWhatIsStored)
{
    auto screen = makeScreen(webcam_);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("calibrationCamera"))->text(), QStringLiteral("Camera: HD Webcam"));
    EXPECT_TRUE(screen->statusLabel()->text().startsWith(QStringLiteral("Not calibrated yet."))) << screen->statusLabel()->text().toStdString();
    EXPECT_EQ(screen->startButton()->text(), QStringLiteral("Start"));
    // isVisibleTo asks whether the widget is hidden within the screen, whatever the state of the
    // window itself.
    EXPECT_FALSE(screen->removeButton()->isVisibleTo(screen.get()));
    EXPECT_FALSE(screen->readingField()->isVisibleTo(screen.get()));
    shoot(*screen, "calibration-ready");

    QTest::mouseClick(screen->startButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->isBusy());
    EXPECT_EQ(screen->startButton()->text(), QStringLiteral("Cancel"));
    // Few enough frames to stay in the middle of the measurement, for the "Measuring," text and
    // its picture; the next feed goes on until the step changes.
    feed(*screen, 200);
    EXPECT_TRUE(screen->statusLabel()->text().startsWith(QStringLiteral("Measuring,"))) << screen->statusLabel()->text().toStdString();
    shoot(*screen, "calibration-measuring");
    feed(*screen);
    ASSERT_EQ(screen->flow()->step(), Step::Reading);
    EXPECT_TRUE(screen->readingField()->isVisibleTo(screen.get()));
    EXPECT_TRUE(screen->statusLabel()->text().contains(QStringLiteral("Type what the oximeter reads now")));

    // Typed for the picture only; nothing is saved until the button or Return is pressed.
    screen->readingField()->setText(QStringLiteral("97"));
    shoot(*screen, "calibration-reading");
    // A reading outside 70-100, or no number, is asked for again; nothing is stored.
    for (const char* typed : {"69", "ninety", "101"}) {
        // 69 and 101 lie just outside the range on either side, and "ninety" is no number. Each
        // must leave the flow at the Reading step with the problem shown.
        screen->readingField()->setText(QString::fromLatin1(typed));
        QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
        EXPECT_EQ(screen->flow()->step(), Step::Reading) << typed;
        EXPECT_TRUE(screen->problemLabel()->isVisibleTo(screen.get())) << typed;
        EXPECT_TRUE(screen->problemLabel()->text().contains(QStringLiteral("from 70 to 100"))) << typed;
    }
    EXPECT_TRUE(history::Spo2CalibrationStore(*defaults_).all().empty());
    screen->readingField()->setText(QStringLiteral("97"));
    // Return in the field saves just as the button does, and a good reading also clears the
    // problem left by the refused ones.
    QTest::keyClick(screen->readingField(), Qt::Key_Return);
    ASSERT_EQ(screen->flow()->step(), Step::Calibrated);
    EXPECT_FALSE(screen->problemLabel()->isVisibleTo(screen.get()));
    // A new store object reads the defaults afresh, which shows that the calibration was written
    // and not merely held by the screen.
    const auto stored = history::Spo2CalibrationStore(*defaults_).find(webcam_);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->reading, 97.0);
    EXPECT_TRUE(screen->statusLabel()->text().startsWith(QStringLiteral("Calibrated"))) << screen->statusLabel()->text().toStdString();
    EXPECT_TRUE(screen->statusLabel()->text().contains(QStringLiteral("the oximeter read 97 %")));
    EXPECT_EQ(screen->startButton()->text(), QStringLiteral("Calibrate again"));
    EXPECT_TRUE(screen->removeButton()->isVisibleTo(screen.get()));
    shoot(*screen, "calibration-done");

    // Leaving in the middle of a redone one cancels it and keeps the calibration.
    QTest::mouseClick(screen->startButton(), Qt::LeftButton);
    feed(*screen, 50);
    // Hiding the screen during a repeat goes back to Calibrated, not Ready, because the earlier
    // calibration still stands; the camera must be stopped as well.
    screen->aboutToHide(false);
    EXPECT_EQ(screen->flow()->step(), Step::Calibrated);
    EXPECT_FALSE(camera_->recording);

    QTest::mouseClick(screen->removeButton(), Qt::LeftButton);
    // With the calibration removed the flow is where it began, and the store is empty again.
    EXPECT_EQ(screen->flow()->step(), Step::Ready);
    EXPECT_TRUE(history::Spo2CalibrationStore(*defaults_).all().empty());
    EXPECT_FALSE(screen->removeButton()->isVisibleTo(screen.get()));
}

TEST_F(Spo2CalibrationScreenTest, TheSampleRecordingHasNoCameraToCalibrate)
{
    // Without a source there is nothing to store a calibration under, so Start is hidden and the
    // status names the option that picks a camera.
    auto screen = makeScreen(std::nullopt);
    EXPECT_EQ(screen->flow()->step(), Step::Unavailable);
    EXPECT_FALSE(screen->startButton()->isVisibleTo(screen.get()));
    EXPECT_TRUE(screen->statusLabel()->text().contains(QStringLiteral("--camera-name NAME")));
}

} // namespace
} // namespace lumitra::app
