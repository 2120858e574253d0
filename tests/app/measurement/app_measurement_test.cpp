// One whole measurement of a fingertip recording through the application's
// own wiring (camera, frame extraction, control, history, health store), on
// a virtual clock so that a minute of video takes a few seconds: the user's
// own recording is stored, the bundled sample only shown.
#include "testing/HistoryRecords.h"
#include "testing/qt/QtTestSupport.h"
#include "testing/qt/ScreenshotSupport.h"

#include "capture/ChosenCamera.h"
#include "app/shared/Appearance.h"
#include "history/DeviceDateFormatter.h"
#include "history/HistoryStore.h"
#include "history/Spo2CalibrationStore.h"
#include "history/UserDefaults.h"
#include "history/MeasurementRecord.h"
#include "lifecycle/AppDelegate.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/ConsoleAlertPresenter.h"
#include "platform/ui/qt/CircularProgressBar.h"
#include "platform/ui/qt/GaugeView.h"
#include "platform/foundation/Console.h"
#include "platform/health/LocalHealthStore.h"
#include "platform/queue/MainQueue.h"
#include "platform/health/TerminalPermissionPrompt.h"
#include "platform/queue/VirtualClockQueue.h"
#include "health/HealthStoreWriter.h"
#include "support/FirstTimeNote.h"
#include "testing/OwnRecording.h"
#include "testing/TemporaryDirectory.h"
#include "testing/TestContext.h"

#include <QElapsedTimer>
#include <algorithm>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace lumitra::app {
namespace {

using testing::storedRecords;

using namespace std::chrono_literals;
using testing::saveScreenshot;
using testing::settle;

const QString kAnalyzing = QStringLiteral("Analyzing - hold steady ...");

// The needles and rings sweep in real time while the recording races on
// the virtual clock: let them arrive before the picture is taken.
bool needlesAndRingsArrived(const QWidget* screen)
{
    const auto gauges = screen->findChildren<platform::ui::GaugeView*>();
    const auto rings = screen->findChildren<platform::ui::CircularProgressBar*>();
    return std::all_of(gauges.begin(), gauges.end(),
                       [](const platform::ui::GaugeView* gauge) { return std::abs(gauge->needleValue() - gauge->value()) < 0.01f; }) &&
           std::all_of(rings.begin(), rings.end(),
                       [](const platform::ui::CircularProgressBar* ring) { return std::abs(ring->drawnProgress() - ring->progress()) < 1e-4; });
}

void shoot(QWidget* screen, const char* state)
{
    settle(screen);
    EXPECT_TRUE(QTest::qWaitFor([screen] { return needlesAndRingsArrived(screen); }, 3000)) << state;
    saveScreenshot(screen, QStringLiteral("measurement-") + QString::fromLatin1(state));
}

class AppMeasurementTest : public ::testing::Test {
protected:
    // The user's own recording of a fingertip, as `lumitra synth` writes
    // one, made once for the suite.
    static void SetUpTestSuite()
    {
        recordings_ = new testing::TemporaryDirectory;
        testing::writeOwnRecording(ownRecording());
    }
    static void TearDownTestSuite()
    {
        delete recordings_;
        recordings_ = nullptr;
    }
    static std::filesystem::path ownRecording() { return *recordings_ / "fingertip-72bpm.mp4"; }

    void SetUp() override
    {
        context_.console().setOutput([this](std::string_view line) {
            std::lock_guard lock(printedMutex_);
            printed_.emplace_back(line);
        });
        // The health store answers "allow" without asking.
        context_.healthWriter().setHealthPlatform(
            std::make_shared<platform::health::LocalHealthPlatform>(platform::health::LocalHealthPlatform::fileIn(context_.dataDirectory()),
                                                  std::make_shared<platform::health::TerminalPermissionPrompt>(platform::health::HealthChoice::Allow)));
        support::FirstTimeNote::setShown(context_.defaults()); // straight to the health-store request
        context_.setCameraChoice(capture::ChosenCamera::file(ownRecording()));
        lifecycle::AppDelegate delegate(context_, {[this] { appearance_.apply(); }, {}});
        ASSERT_TRUE(delegate.didFinishLaunchingWithOptions());
    }

    void TearDown() override
    {
        context_.healthWriter().closeHealthStore();
        context_.console().setOutput(nullptr);
    }

    // The health store's samples, written on its own thread, as (type, value).
    void expectHealthSamples(const std::set<std::pair<std::string, double>>& expected)
    {
        platform::health::LocalHealthStore reader(context_.dataDirectory() / "health.sqlite", nullptr);
        std::vector<platform::health::HealthSample> samples;
        for (int i = 0; i < 200 && samples.size() < expected.size(); ++i) {
            std::this_thread::sleep_for(10ms);
            samples = reader.samples();
        }
        // A value written late would show up here.
        std::this_thread::sleep_for(50ms);
        samples = reader.samples();
        std::set<std::pair<std::string, double>> values;
        for (const auto& sample : samples)
            values.insert({sample.quantityType.identifier, std::round(sample.quantity.value * 1e6) / 1e6});
        EXPECT_EQ(values, expected);
        EXPECT_EQ(samples.size(), expected.size());
    }

    bool printed(const std::string& line)
    {
        std::lock_guard lock(printedMutex_);
        return std::find(printed_.begin(), printed_.end(), line) != printed_.end();
    }

    // START, then the virtual clock and the event loop in turns until the
    // session is done or `limit` of virtual time has passed.
    void measureUntilDone(MeasurementScreen& screen, platform::queue::MainQueue::Duration limit)
    {
        screen.beginButtonPush();
        queue_->runFor(100ms);
        settle(&screen);
        const auto until = queue_->now() + limit;
        while (!screen.session()->isDone() && queue_->now() < until) {
            queue_->runFor(200ms);
            QCoreApplication::processEvents();
        }
        settle(&screen);
    }

    static testing::TemporaryDirectory* recordings_;
    std::shared_ptr<platform::queue::VirtualClockQueue> queue_ = std::make_shared<platform::queue::VirtualClockQueue>();
    testing::TestContext context_{queue_};
    Appearance appearance_{context_.colours()};
    std::mutex printedMutex_;
    std::vector<std::string> printed_;
};

testing::TemporaryDirectory* AppMeasurementTest::recordings_ = nullptr;

TEST_F(AppMeasurementTest, OwnRecordingRunsToTheDoneStateAndIsStored)
{
    // The countdown pop-up closes itself on the virtual clock.
    platform::ui::ConsoleAlertPresenter alerts(*queue_, nullptr);
    MeasurementScreen screen(makeMainScreenServices(context_, alerts));
    screen.resize(375, 667);
    screen.buildIfNeeded();
    screen.show();
    screen.aboutToShow(false);
    settle(&screen);
    const auto& e = screen.elements();

    // A recording measures instead of the camera, and the status line says so.
    EXPECT_EQ(e.labelRed->text(), QStringLiteral("Camera: recording fingertip-72bpm.mp4"));
    EXPECT_EQ(testing::alphaOf(e.labelRed), 1.0);
    EXPECT_EQ(e.labelLastHeartrate->text(), QStringLiteral("--"));
    shoot(&screen, "initial");

    screen.beginButtonPush();
    queue_->runFor(100ms);
    settle(&screen);
    EXPECT_EQ(e.labelRed->text(), QStringLiteral("Will begin in a couple of seconds ..."));
    shoot(&screen, "tappedStart");

    // Frames arrive at 15 a second of virtual time; the screen's own
    // animations run on the Qt event loop in between.
    std::set<std::string> shots;
    std::optional<platform::queue::MainQueue::Duration> chartShownAt;
    QElapsedTimer wall;
    wall.start();
    const auto limit = queue_->now() + 120s;
    while (!screen.session()->isDone() && queue_->now() < limit) {
        queue_->runFor(200ms);
        QCoreApplication::processEvents();
        if (!shots.count("measuring") && e.labelRed->text() == kAnalyzing && e.labelHeartrate->text() != "--") {
            shoot(&screen, "measuring");
            shots.insert("measuring");
        }
        if (e.chartFourierView->isVisible() && !chartShownAt)
            chartShownAt = queue_->now();
        // A few seconds into the trace, so that it has filled the view.
        if (chartShownAt && !shots.count("chart") && queue_->now() > *chartShownAt + 3s) {
            EXPECT_GT(e.chartFourierView->polyline().size(), 50);
            shoot(&screen, "chart");
            shots.insert("chart");
        }
    }
    settle(&screen);
    ASSERT_TRUE(screen.session()->isDone()) << "virtual seconds: " << platform::queue::durationToSeconds(queue_->now());
    EXPECT_TRUE(shots.count("chart")) << "the live trace was never shown";
    EXPECT_LT(wall.elapsed(), 60000) << "the virtual clock should outrun the recording";

    // No calibration for this camera: no SpO2 is measured or shown, and the
    // result says why and where to make one.
    EXPECT_EQ(e.labelRed->text(), QString::fromUtf8("SpO2 needs a calibration on this camera: Options \u203a Calibrate SpO2"));
    EXPECT_EQ(e.labelSpo2Unit->text(), QStringLiteral("SpO2 needs calibration"));
    EXPECT_FALSE(e.chartFourierView->isVisible());
    EXPECT_TRUE(e.viewLastMeasurements->isVisible());
    EXPECT_EQ(e.labelHeartrate->text(), QStringLiteral("72"));
    EXPECT_EQ(e.labelSpo2->text(), QStringLiteral("--"));
    EXPECT_EQ(e.labelHeartrate->font().weight(), QFont::Medium);
    EXPECT_EQ(e.labelLastHeartrate->text(), QStringLiteral("72"));
    EXPECT_EQ(e.labelLastSpo2->text(), QStringLiteral("--"));
    EXPECT_DOUBLE_EQ(e.circleprogressHeartrate->progress(), 1.0);
    EXPECT_DOUBLE_EQ(e.circleprogressSpo2->progress(), 0.0);
    EXPECT_EQ(testing::alphaOf(e.beginButton), 1.0);
    shoot(&screen, "done");

    // The record, in the temporary data directory: the heart rate alone.
    const auto records = storedRecords(context_.defaults());
    ASSERT_EQ(records.size(), 1u);
    // The median itself is stored; the screen shows it rounded.
    EXPECT_EQ(std::lround(records[0].heartrate), 72);
    EXPECT_EQ(records[0].spo2, 0.0);
    EXPECT_EQ(std::lround(history::HistoryStore(context_.defaults()).lastHeartrate().value_or(0)), 72);
    EXPECT_FALSE(history::HistoryStore(context_.defaults()).lastSpo2().has_value());
    expectHealthSamples({{std::string(platform::health::kHeartRateType), 72.0}});
    EXPECT_TRUE(printed("User completed authorisation request."));
}

// With a calibration for the camera the SpO2 is measured, and its
// calibrated value is what the screen, the record and the health store get.
TEST_F(AppMeasurementTest, WithACalibrationTheCalibratedSpo2IsShownAndStored)
{
    platform::ui::ConsoleAlertPresenter alerts(*queue_, nullptr);
    MainScreenServices services = makeMainScreenServices(context_, alerts);
    // The recording reads 97 without one; the clip read 95 at the calibration.
    const auto calibration = processing::Spo2Calibration::from(95, 97);
    services.shownSpo2 = [this, calibration](const capture::MeasurementCamera&) {
        return processing::ShownSpo2::forRow(context_.tuning().spo2(), calibration);
    };
    MeasurementScreen screen(std::move(services));
    screen.resize(375, 667);
    screen.buildIfNeeded();
    screen.show();
    screen.aboutToShow(false);
    measureUntilDone(screen, 120s);
    ASSERT_TRUE(screen.session()->isDone());
    const auto& e = screen.elements();
    EXPECT_EQ(e.labelRed->text(), QStringLiteral("FINISHED"));
    EXPECT_EQ(e.labelSpo2->text(), QStringLiteral("95"));
    EXPECT_EQ(e.labelLastSpo2->text(), QStringLiteral("95"));
    EXPECT_DOUBLE_EQ(e.circleprogressSpo2->progress(), 1.0);
    const auto records = storedRecords(context_.defaults());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(std::lround(records[0].spo2), 95);
    EXPECT_EQ(std::lround(history::HistoryStore(context_.defaults()).lastSpo2().value_or(0)), 95);
    expectHealthSamples({{std::string(platform::health::kHeartRateType), 72.0},
                         {std::string(platform::health::kOxygenSaturationType), 0.95}});
}

// The application's own wiring: the calibration stored for the camera that
// made the recording (by the name given with --camera-name) applies, and
// marks the gauge and the record; another camera's does not.
TEST_F(AppMeasurementTest, TheCalibrationStoredForTheRecordingsCameraAppliesAndNoOtherOne)
{
    std::string problem;
    ASSERT_TRUE(history::Spo2CalibrationStore(context_.defaults())
                    .save({history::CalibrationSource::named("phone"), 95.0, 97.0, 1.0, {}}, problem))
        << problem;
    for (const char* camera : {"phone", "tablet"}) {
        SCOPED_TRACE(camera);
        const bool calibrated = std::string(camera) == "phone";
        context_.setCameraChoice(capture::ChosenCamera::file(ownRecording(), camera));
        platform::ui::ConsoleAlertPresenter alerts(*queue_, nullptr);
        MeasurementScreen screen(makeMainScreenServices(context_, alerts));
        screen.resize(375, 667);
        screen.buildIfNeeded();
        screen.show();
        screen.aboutToShow(false);
        measureUntilDone(screen, 120s);
        ASSERT_TRUE(screen.session()->isDone());
        EXPECT_EQ(screen.elements().labelSpo2Unit->text() == QStringLiteral("% SpO2, calibrated"), calibrated)
            << screen.elements().labelSpo2Unit->text().toStdString();
        const auto records = storedRecords(context_.defaults());
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().spo2Calibrated, calibrated);
        EXPECT_EQ(std::lround(records.back().spo2), calibrated ? 95 : 0);
    }
}

TEST_F(AppMeasurementTest, LongRecordingNamesFitTheStatusLine)
{
    const auto file = context_.dataDirectory() / "a-very-long-recording-name-from-the-evening-run-2026-12-18.mp4";
    std::filesystem::copy_file(ownRecording(), file);
    context_.setCameraChoice(capture::ChosenCamera::file(file));
    platform::ui::ConsoleAlertPresenter alerts(*queue_, nullptr);
    MeasurementScreen screen(makeMainScreenServices(context_, alerts));
    screen.resize(375, 667);
    screen.buildIfNeeded();
    screen.show();
    screen.aboutToShow(false);
    const QLabel* status = screen.elements().labelRed;
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Camera: recording a"))) << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QChar(0x2026)));
    EXPECT_TRUE(status->text().endsWith(QStringLiteral(".mp4")));
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()), status->width());
}

TEST_F(AppMeasurementTest, StopDuringARealMeasurementStoresNothing)
{
    platform::ui::ConsoleAlertPresenter alerts(*queue_, nullptr);
    MeasurementScreen screen(makeMainScreenServices(context_, alerts));
    screen.resize(375, 667);
    screen.buildIfNeeded();
    screen.show();
    screen.aboutToShow(false);
    const auto& e = screen.elements();
    screen.beginButtonPush();
    const auto limit = queue_->now() + 60s;
    while (e.labelHeartrate->text() == QStringLiteral("--") && queue_->now() < limit) {
        queue_->runFor(200ms);
        QCoreApplication::processEvents();
    }
    ASSERT_NE(e.labelHeartrate->text(), QStringLiteral("--"));
    QTest::mouseClick(e.stopButton, Qt::LeftButton);
    queue_->runFor(1s);
    shoot(&screen, "tappedStop");
    EXPECT_TRUE(screen.session()->isDone());
    EXPECT_EQ(e.labelHeartrate->text(), QStringLiteral("--"));
    EXPECT_EQ(testing::alphaOf(e.beginButton), 1.0);
    EXPECT_FALSE(context_.defaults().hasValueForKey(history::HistoryKey::kValues));
    EXPECT_FALSE(history::HistoryStore(context_.defaults()).lastHeartrate().has_value());
    // The recording stopped with the measurement: nothing is left to run.
    queue_->runFor(5s);
    EXPECT_TRUE(queue_->empty());
}

// The last-measurement panel shows the newest stored record with its date:
// a recording that ends after its SpO2 but before its heart rate stores
// nothing, and leaves the panel as it was, now and when the screen comes up
// again.
TEST_F(AppMeasurementTest, ARunThatStoresNothingLeavesTheStoredRecordInTheLastMeasurement)
{
    const platform::foundation::Instant storedAt = testing::ScreenFixture::kStoredBefore;
    history::HistoryStore history(context_.defaults());
    ASSERT_TRUE(history.append(testing::measurementRecord(64, 95, storedAt)));
    history.setLastHeartrate(64);
    history.setLastSpo2(95);
    const auto shortRecording = recordings_->path() / "ends-before-its-heart-rate.mp4";
    if (!std::filesystem::exists(shortRecording))
        testing::writeOwnRecording(shortRecording, 18);
    context_.setCameraChoice(capture::ChosenCamera::file(shortRecording));
    const QString caption = QStringLiteral("LAST MEASUREMENT \u00b7 ") +
                            QString::fromStdString(history::DeviceDateFormatter::mediumDateShortTime(context_.timeAndPlace().locale).format(storedAt));
    const auto expectStoredRecord = [&caption](const MeasurementScreen& screen) {
        EXPECT_EQ(screen.elements().labelLastHeartrate->text(), QStringLiteral("64"));
        EXPECT_EQ(screen.elements().labelLastSpo2->text(), QStringLiteral("95"));
        EXPECT_EQ(screen.elements().labelLastCaption->text(), caption);
    };
    platform::ui::ConsoleAlertPresenter alerts(*queue_, nullptr);
    {
        // A calibration, so that the SpO2 is measured (and done) before the heart rate.
        MainScreenServices services = makeMainScreenServices(context_, alerts);
        services.shownSpo2 = [this](const capture::MeasurementCamera&) {
            return processing::ShownSpo2::forRow(context_.tuning().spo2(), processing::Spo2Calibration::from(97, 97));
        };
        MeasurementScreen screen(std::move(services));
        screen.resize(375, 667);
        screen.buildIfNeeded();
        screen.show();
        screen.aboutToShow(false);
        settle(&screen);
        expectStoredRecord(screen);
        measureUntilDone(screen, 60s);
        ASSERT_TRUE(screen.session()->isDone());
        EXPECT_TRUE(screen.session()->isSpo2Done());
        EXPECT_FALSE(screen.session()->isHeartrateDone());
        EXPECT_EQ(screen.elements().labelRed->text(), QStringLiteral("RECORDING ENDED"));
        expectStoredRecord(screen);
        shoot(&screen, "nothing-stored");
    }
    EXPECT_EQ(storedRecords(context_.defaults()).size(), 1u);
    MeasurementScreen again(makeMainScreenServices(context_, alerts));
    again.resize(375, 667);
    again.buildIfNeeded();
    again.show();
    again.aboutToShow(false);
    settle(&again);
    expectStoredRecord(again);
}

// The bundled sample shows how a measurement goes: its values are shown and
// the screen says plainly that nothing was stored; the history, the last
// measurement and the health store stay as they were.
TEST_F(AppMeasurementTest, TheBundledSampleIsShownButNothingIsStored)
{
    context_.setCameraChoice(capture::ChosenCamera::file(platform::foundation::Resources::directory() / "samples" / "fingertip-72bpm.mp4"));
    platform::ui::ConsoleAlertPresenter alerts(*queue_, nullptr);
    MeasurementScreen screen(makeMainScreenServices(context_, alerts));
    screen.resize(375, 667);
    screen.buildIfNeeded();
    screen.show();
    screen.aboutToShow(false);
    settle(&screen);
    const auto& e = screen.elements();
    measureUntilDone(screen, 120s);
    ASSERT_TRUE(screen.session()->isDone());
    EXPECT_EQ(e.labelHeartrate->text(), QStringLiteral("72"));
    EXPECT_EQ(e.labelSpo2->text(), QStringLiteral("--")); // no calibration for the sample either
    EXPECT_EQ(e.labelRed->text(),
              QStringLiteral("This was the sample recording, not your own measurement, so nothing was stored"));
    EXPECT_EQ(e.labelLastHeartrate->text(), QStringLiteral("--"));
    EXPECT_EQ(e.labelLastSpo2->text(), QStringLiteral("--"));
    shoot(&screen, "sample-done");

    EXPECT_FALSE(context_.defaults().hasValueForKey(history::HistoryKey::kValues));
    EXPECT_FALSE(history::HistoryStore(context_.defaults()).lastHeartrate().has_value());
    context_.healthWriter().closeHealthStore(); // its writes, had there been any, are done
    EXPECT_TRUE(platform::health::LocalHealthStore(context_.dataDirectory() / "health.sqlite", nullptr).samples().empty());
}

} // namespace
} // namespace lumitra::app
