// The camera choice, the picture and the light check on the measurement
// screen, through the application's wiring with the machine's cameras faked
// at the platform boundary.
#include "testing/FileChooserStandIn.h"
#include "testing/TestContext.h"
#include "testing/qt/QtTestSupport.h"

#include "app/measurement/CameraPanel.h"
#include "app/measurement/MainScreenServices.h"
#include "app/measurement/MeasurementScreen.h"
#include "capture/FrameSource.h"
#include "capture/VideoProcessing.h"
#include "measurement/MeasurementSession.h"
#include "testing/CaptureTestSupport.h"
#include "platform/queue/VirtualClockQueue.h"
#include "platform/ui/ConsoleAlertPresenter.h"
#include "support/FirstTimeNote.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace lumitra::app {
namespace {

using namespace std::chrono_literals;
using capture::ChosenCamera;

// A camera of a minute of one fingertip picture, red at `red`.
std::shared_ptr<platform::camera::CaptureDevice> fingertipCamera(const std::string& name, std::uint8_t red, bool torch = true)
{
    // The capabilities carry only the torch flag here. With `torch` false the camera still films
    // the same bright picture, so a refusal to measure can only come from the missing light and
    // not from the frames.
    platform::camera::CaptureCapabilities capabilities;
    capabilities.torch = torch;
    // 15 * 60 gives 900 steps, the minute at 15 pictures a second. The longest test runs the
    // virtual clock for about 8 seconds, so no script runs out during a check or a measurement.
    std::vector<testing::ScriptedCaptureDevice::Step> steps(15 * 60);
    const auto picture = testing::uniformImage(192, 144, 30, 50, red);
    for (auto& step : steps)
        step.sample.pixels = picture;
    return std::make_shared<testing::ScriptedCaptureDevice>(name, platform::camera::CaptureDeviceType::WideAngleCamera, capabilities,
                                                            std::move(steps));
}

// Builds the real screen over three scripted cameras and a virtual clock. Time passes for the
// queue only when a test calls `runFor`, so a verdict or a measurement step that waits on the
// queue needs that call before it can be checked.
class CameraPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Marked before the screen appears, so that the first-use introduction does not come up
        // over the panel under test.
        support::FirstTimeNote::setShown(context_.defaults());
        context_.setFileChooser(files_);
        // Red 220 is the picture that earns "Light: good", red 40 the one that earns "Too dark",
        // and the third camera is as bright as the first but has no torch.
        machine_ = {fingertipCamera("HD Webcam", 220), fingertipCamera("Dim Camera", 40), fingertipCamera("No Light", 220, false)};
        MainScreenServices services = makeMainScreenServices(context_, alerts_);
        // The second opener never reads the file: it returns a fingertip camera named after the
        // last part of the path. A chosen "/recordings/finger.mp4" therefore opens as "finger.mp4"
        // without existing on disk.
        const capture::CameraOpeners openers{
            [this] { return std::make_unique<platform::camera::FixedCameraPlatform>(machine_); },
            [](const std::filesystem::path& file) { return fingertipCamera(file.filename().string(), 220); }};
        // The choice is read from the context at each call, so a camera made after a pick films
        // the picked one. `openers` is captured by copy because the local ends with `SetUp` while
        // the screen keeps this function.
        services.makeCamera = [this, openers]() -> std::unique_ptr<capture::MeasurementCamera> {
            return std::make_unique<capture::VideoProcessing>(capture::chooseCamera(context_.cameraChoice(), openers), context_.tuning(),
                                                              context_.queue(), context_.deviceRow());
        };
        // The list offered in the box and the platform in `openers` both come from `machine_`; if
        // they differed, a listed camera could not be opened by its name.
        services.cameraChoosing.machineCameras = [this] { return machine_; };
        // Set before the screen is built, so that it starts with the first machine camera. The
        // services are moved into the screen next, so every replacement in them has to be made
        // above that line.
        context_.setCameraChoice(ChosenCamera::machine("HD Webcam"));
        screen_ = std::make_unique<MeasurementScreen>(std::move(services));
        screen_->resize(375, 667);
        screen_->buildIfNeeded();
        screen_->show();
        screen_->aboutToShow(false);
        testing::settle(screen_.get());
    }

    CameraPanel& panel() const { return *screen_->elements().cameraPanel; }
    QComboBox& box() const { return *panel().cameraBox(); }
    // Acts like a user's choice. `setCurrentIndex` does not emit `activated`, which Qt keeps for
    // user interaction, so the signal is emitted by hand. `findText` gives -1 for a missing entry;
    // the assertion then leaves this helper but not the calling test.
    void pick(const QString& text)
    {
        const int index = box().findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box().setCurrentIndex(index);
        emit box().activated(index);
    }
    // Runs the virtual clock first and then Qt's pending events, so that whatever the queued work
    // posted to the widgets has arrived before the test looks.
    void runFor(platform::queue::MainQueue::Duration time)
    {
        queue_->runFor(time);
        QCoreApplication::processEvents();
    }
    QString verdict() const { return panel().verdictLabel()->text(); }

    // The order of these members matters: the context and the alerts are constructed from
    // `queue_`, and `screen_` comes last so that it is destroyed first, while the things its
    // services refer to still live.
    std::shared_ptr<platform::queue::VirtualClockQueue> queue_ = std::make_shared<platform::queue::VirtualClockQueue>();
    testing::TestContext context_{queue_};
    std::shared_ptr<testing::FileChooserStandIn> files_ = std::make_shared<testing::FileChooserStandIn>();
    platform::ui::ConsoleAlertPresenter alerts_{*queue_, nullptr};
    std::vector<std::shared_ptr<platform::camera::CaptureDevice>> machine_;
    std::unique_ptr<MeasurementScreen> screen_;
};

TEST_F(CameraPanelTest, TheChoiceListsTheCamerasTheSampleAndARecordingFileAndTheChosenOneFilms)
{
    ASSERT_TRUE(panel().isVisible());
    QStringList items;
    for (int i = 0; i < box().count(); ++i)
        items << box().itemText(i);
    EXPECT_EQ(items, (QStringList{"Camera: HD Webcam", "Camera: Dim Camera", "Camera: No Light", "Camera: the sample recording",
                                  QStringLiteral("Recording file\u2026")}));
    EXPECT_EQ(box().currentText(), QStringLiteral("Camera: HD Webcam"));

    pick(QStringLiteral("Camera: Dim Camera"));
    EXPECT_EQ(context_.cameraChoice(), ChosenCamera::machine("Dim Camera"));
    EXPECT_EQ(box().currentText(), QStringLiteral("Camera: Dim Camera"));
    // The cast holds because `makeCamera` in `SetUp` returns nothing but `VideoProcessing`. Asking
    // the source for its name proves that the camera was replaced, not just the text in the box.
    EXPECT_EQ(static_cast<capture::VideoProcessing*>(screen_->camera())->source().machineCamera()->localizedName(), "Dim Camera");

    pick(QStringLiteral("Camera: the sample recording"));
    EXPECT_EQ(context_.cameraChoice().kind, ChosenCamera::Kind::Sample);
    EXPECT_EQ(screen_->elements().labelRed->text(), QStringLiteral("Camera: the sample recording"));
}

TEST_F(CameraPanelTest, ARecordingFileIsAskedForAndCancellingKeepsTheCamera)
{
    pick(QStringLiteral("Recording file\u2026"));
    ASSERT_EQ(files_->asked.size(), 1u);
    EXPECT_EQ(files_->asked[0].purpose, platform::ui::FileChooser::Request::Purpose::Open);
    EXPECT_EQ(context_.cameraChoice(), ChosenCamera::machine("HD Webcam"));
    EXPECT_EQ(box().currentText(), QStringLiteral("Camera: HD Webcam"));

    files_->answer = "/recordings/finger.mp4";
    pick(QStringLiteral("Recording file\u2026"));
    EXPECT_EQ(context_.cameraChoice(), ChosenCamera::file("/recordings/finger.mp4"));
    EXPECT_EQ(box().currentText(), QStringLiteral("Camera: recording finger.mp4"));
    // The chosen recording gets an entry of its own and the asking entry stays last, so another
    // file can still be picked.
    EXPECT_EQ(box().itemText(box().count() - 1), QStringLiteral("Recording file\u2026"));
}

TEST_F(CameraPanelTest, TheLightCheckShowsThePictureAndWhatIsWrongBeforeAndDuringAMeasurement)
{
    pick(QStringLiteral("Camera: Dim Camera"));
    panel().checkButton()->click();
    EXPECT_TRUE(screen_->isCheckingLight());
    EXPECT_EQ(panel().checkButton()->text(), QStringLiteral("Stop check"));
    runFor(1s);
    // Only the beginning is compared, since the verdict goes on with advice after naming the
    // fault.
    EXPECT_TRUE(verdict().startsWith(QStringLiteral("Too dark"))) << verdict().toStdString();
    panel().checkButton()->click();
    EXPECT_FALSE(screen_->isCheckingLight());

    pick(QStringLiteral("Camera: HD Webcam"));
    panel().checkButton()->click();
    runFor(1s);
    EXPECT_EQ(verdict(), QStringLiteral("Light: good"));

    // START takes the camera over, and its frames are checked.
    screen_->beginButtonPush();
    EXPECT_FALSE(screen_->isCheckingLight());
    runFor(5s);
    EXPECT_FALSE(panel().checkButton()->isVisible());
    EXPECT_FALSE(box().isEnabled());
    EXPECT_EQ(verdict(), QStringLiteral("Light: good"));
    EXPECT_FALSE(panel().pictureLabel()->pixmap().isNull());
    // No other camera while measuring.
    screen_->chooseCamera(ChosenCamera::machine("Dim Camera"));
    EXPECT_EQ(context_.cameraChoice(), ChosenCamera::machine("HD Webcam"));

    // Stopping gives the check button and the choice back; the second on the clock lets the queued
    // work of the stop run first.
    screen_->stopButtonPush();
    runFor(1s);
    EXPECT_TRUE(panel().checkButton()->isVisible());
    EXPECT_TRUE(box().isEnabled());
}

// The picture of this camera is bright enough, so the verdict comes from the missing torch alone,
// at the click and without any time passing.
TEST_F(CameraPanelTest, ACameraWithoutALightSaysHowToMeasureWithIt)
{
    pick(QStringLiteral("Camera: No Light"));
    panel().checkButton()->click();
    EXPECT_FALSE(screen_->isCheckingLight());
    EXPECT_EQ(verdict(), QStringLiteral("No light: start with --external-light"));
}

} // namespace
} // namespace lumitra::app
