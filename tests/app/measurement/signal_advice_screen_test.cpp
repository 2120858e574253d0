#include "testing/RunColourScheme.h"
#include "testing/qt/QtTestSupport.h"

#include "processing/SelectedEstimators.h"
#include "testing/LensRecordings.h"

#include <optional>
#include <string>
#include <vector>

namespace lumitra::app {
namespace {

using testing::alphaOf;
using testing::LensScene;
using testing::ScreenFixture;
using testing::settle;

struct ScreenWords {
    processing::PulseCheck check;
    const char* status;      // the status line, word for word
    const char* instruction; // the start of the instruction under the gauges
};

const ScreenWords kWords[] = {
    {processing::PulseCheck::Pulse, "Pulse found - hold steady ...", "Keep your fingertip still"},
    {processing::PulseCheck::Dark, "Too dark", "Switch the light on. Without a torch, hold a lamp right behind your fingertip"},
    {processing::PulseCheck::Clipped, "Too bright", "Cover the light fully with your fingertip and press more lightly"},
    {processing::PulseCheck::NoFinger, "No finger on the lens", "Cover the camera and its light with your fingertip"},
    {processing::PulseCheck::NoPulse, "No pulse found", "Rest your fingertip lightly"},
    {processing::PulseCheck::Moved, "Moving", "Hold your finger still"},
    {processing::PulseCheck::Collecting, "Analyzing - hold steady ...", "Cover the camera with your fingertip, a light behind it..."},
};

// Each advice has its own words in the status line, and the instruction
// under the gauges follows it, one advice after another.
TEST(SignalAdviceScreenTest, EachAdviceHasItsWordsAndTheInstructionFollows)
{
    ScreenFixture f;
    f.startMeasuring();
    for (const auto& [check, status, instruction] : kWords) {
        f.screen->onMeasurementEvent(measurement::measurement_event::SignalAdvice{check});
        settle(f.screen.get());
        EXPECT_EQ(f.e().labelRed->text().toStdString(), status);
        EXPECT_EQ(f.e().labelGrey->text().toStdString().rfind(instruction, 0), 0u) << f.e().labelGrey->text().toStdString();
        EXPECT_EQ(alphaOf(f.e().labelRed), 1.0);
        EXPECT_EQ(alphaOf(f.e().labelGrey), 1.0);
    }
}

// A measurement that ended on its advice keeps it in the status line; the
// pop-up says what to do.
TEST(SignalAdviceScreenTest, ANoPulseEndKeepsItsAdvice)
{
    ScreenFixture f;
    f.startMeasuring();
    measurement::measurement_event::MeasurementEnded ended;
    ended.reason = measurement::MeasurementEnd::NoPulse;
    ended.check = processing::PulseCheck::NoFinger;
    f.session().stopRunning();
    f.screen->onMeasurementEvent(ended);
    settle(f.screen.get());
    EXPECT_EQ(f.e().labelRed->text(), QStringLiteral("No finger on the lens"));
    ASSERT_FALSE(f.alerts.popups.empty());
    EXPECT_EQ(f.alerts.popups.back().subtitle,
              "No finger on the lens: Cover the camera and its light with your fingertip");
}

// The measurement screen on the shipped rows and estimators, fed a
// generated recording at 15 frames a second.
class RecordingScreen {
public:
    RecordingScreen() : settings_(testing::shippedDesktopSettings())
    {
        MainScreenServices services;
        services.settings = &settings_;
        services.heartrateProcessing = processing::makeHeartrateEstimator(settings_.heartrate());
        services.spo2Processing = processing::makeSpo2Estimator(settings_.spo2(), "iphone6");
        services.alerts = &alerts_;
        services.palette = &testing::runPalette();
        services.notifications = &notifications_;
        services.runAfter = queue_.runAfter();
        services.makeCamera = [] { return std::make_unique<testing::FakeCamera>(); };
        services.setLevelsSink = [this](capture::MeasurementCamera&, capture::FrameLevelsSink& delegate) { video_ = &delegate; };
        services.cameraAccess.authorizationStatus = [] { return platform::camera::AuthorizationStatus::Authorized; };
        services.cameraAccess.requestAccess = [](std::function<void(bool)> answer) { answer(true); };
        services.recorder = recorder_;
        services.newestRecord = [] { return std::nullopt; };
        services.hasFirstTimeNotePopup = [] { return true; };
        screen = std::make_unique<MeasurementScreen>(std::move(services));
        screen->resize(375, 667);
        screen->buildIfNeeded();
        screen->show();
        screen->aboutToShow(false);
        settle(screen.get());
        screen->beginButtonPush();
        queue_.runAll();
        alerts_.popups.back().onDismiss(); // the countdown is over: measuring from the first frame
        settle(screen.get());
    }

    // Feeds the recording (30 a second, every other sample kept); the
    // seconds from the first frame at which the status line first shows
    // `status` at or after `fromSeconds`.
    std::optional<double> statusShown(const std::vector<platform::media::MeanColour>& samples, const std::string& status,
                                      double fromSeconds)
    {
        for (std::size_t i = 0; i < samples.size(); i += 2) {
            const double seconds = static_cast<double>(i / 2) / 15.0;
            video_->takeLevels({samples[i].red, samples[i].green, samples[i].blue, samples[i].red});
            if (screen->session()->isDone())
                break;
            if (seconds >= fromSeconds && elements().labelRed->text().toStdString() == status) {
                instruction = elements().labelGrey->text().toStdString();
                return seconds;
            }
        }
        return std::nullopt;
    }
    const MeasurementScreen::Elements& elements() const { return screen->elements(); }

private:
    tuning::TuningSettings settings_;
    testing::RecordingAlertPresenter alerts_;
    platform::foundation::NotificationCenter notifications_;
    testing::ManualQueue queue_;
    std::shared_ptr<testing::FakeRecorder> recorder_ = std::make_shared<testing::FakeRecorder>();
    capture::FrameLevelsSink* video_ = nullptr;

public:
    // Declared after what it is handed, so it goes first.
    std::unique_ptr<MeasurementScreen> screen;
    std::string instruction; // under the gauges when the status was first shown
};

struct ScreenCase {
    std::string name;
    std::vector<testing::LensSegment> segments;
    double causeSeconds; // from the first measured frame
    const char* status;
    const char* instruction;
};

class SignalAdviceOnScreenTest : public ::testing::TestWithParam<ScreenCase> {};

// From frames to the words on the screen: each cause shows its advice within
// 5 s, and the instruction under the gauges with it.
TEST_P(SignalAdviceOnScreenTest, ShowsWithinFiveSecondsOfItsCause)
{
    const auto& param = GetParam();
    RecordingScreen screen;
    const auto shown = screen.statusShown(testing::lensRecording(param.segments), param.status, param.causeSeconds);
    ASSERT_TRUE(shown.has_value()) << "never shown: " << param.status;
    EXPECT_LE(*shown - param.causeSeconds, 5.0);
    EXPECT_EQ(screen.instruction.rfind(param.instruction, 0), 0u) << screen.instruction;
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, SignalAdviceOnScreenTest,
    ::testing::Values(
        ScreenCase{"pulseFound", {{LensScene::Fingertip, 30}}, 0.0, "Pulse found - hold steady ...", "Keep your"},
        ScreenCase{"tooDark", {{LensScene::Fingertip, 20}, {LensScene::Dark, 10}}, 20.0, "Too dark",
                   "Switch the light on. Without a torch"},
        ScreenCase{"noFinger", {{LensScene::Fingertip, 20}, {LensScene::Grey, 10}}, 20.0, "No finger on the lens",
                   "Cover the camera"},
        ScreenCase{"bareLight", {{LensScene::Fingertip, 20}, {LensScene::BareLight, 10}}, 20.0, "Too bright",
                   "Cover the light fully"},
        ScreenCase{"pressedTooHard", {{LensScene::Fingertip, 20}, {LensScene::Pressed, 10}}, 20.0, "Too bright",
                   "Cover the light fully"},
        ScreenCase{"moving", {{LensScene::Fingertip, 20}, {LensScene::Moving, 10}}, 20.0, "Moving",
                   "Hold your finger still"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace lumitra::app
