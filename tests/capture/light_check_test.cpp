/*
 * Tests the judgement of camera light at three levels: one frame, a tally of frames, and a timed
 * run on a camera. Painted frames go through LightCheck::ofFrame, which gives a reading and at
 * most one problem. The tally gathers such verdicts and is good when at least four frames in five
 * are. The run opens a device, collects frames on a virtual clock and accepts the light only if
 * the camera started, enough frames came and most were good. Because the clock is virtual, the ten
 * seconds of a check depend on queued events and not on real waiting.
 */
#include "capture/LightCheck.h"
#include "capture/LightCheckRun.h"

#include "platform/camera/CameraPlatform.h"
#include "platform/camera/FingertipModel.h"
#include "platform/camera/SyntheticCaptureDevice.h"
#include "platform/queue/VirtualClockQueue.h"
#include "testing/CaptureTestSupport.h"
#include "tuning/TuningFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace lumitra::capture {
namespace {

using platform::media::BgraImage;

// Members stand in the byte order of the image, so Bgr{30, 50, 200} is a strong red and not a
// strong blue.
struct Bgr {
    std::uint8_t blue, green, red;
};

// A 192 x 144 frame, the session's size, painted pixel by pixel.
BgraImage frame(const std::function<Bgr(int x, int y)>& paint)
{
    BgraImage image(192, 144);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Bgr c = paint(x, y);
            image.setPixel(x, y, c.blue, c.green, c.red);
        }
    return image;
}

BgraImage uniform(Bgr colour)
{
    return frame([colour](int, int) { return colour; });
}

// Renders one frame of the synthetic finger with its default parameters, so the lit and unlit
// images differ in the lamp alone.
BgraImage fingertip(bool lit)
{
    BgraImage image(192, 144);
    platform::camera::FingertipModel(platform::camera::FingertipParameters{}).render(5.0, 75, lit, image);
    return image;
}

TEST(LightCheckTest, AFrameIsGoodOnlyWhenBrightRedEvenAndNotClipped)
{
    struct Case {
        const char* name;
        BgraImage image;
        std::optional<LightProblem> problem;
    };
    // Each image is built to fail for one reason. The bright corner covers 48 x 36 pixels, one
    // sixteenth of the frame, and leaves the rest too dim beside it. The small clipped spot is 20
    // x 20, or 400 of 27648 pixels, about 1.4 percent, which is still accepted, while a frame
    // wholly at 255 is not.
    Case cases[] = {
        {"a fingertip lit from behind", uniform({30, 50, 200}), std::nullopt},
        {"the synthetic fingertip, lit", fingertip(true), std::nullopt},
        {"the synthetic fingertip, unlit", fingertip(false), LightProblem::Dark},
        {"a finger without a lamp", uniform({10, 10, 40}), LightProblem::Dark},
        {"the room, lens uncovered", uniform({150, 150, 150}), LightProblem::NotRed},
        {"a finger lit from the front", uniform({110, 120, 180}), LightProblem::NotRed},
        {"half the lens covered",
         frame([](int x, int) { return x < 96 ? Bgr{30, 50, 200} : Bgr{20, 20, 30}; }), LightProblem::Uneven},
        {"a bright corner", frame([](int x, int y) { return x < 48 && y < 36 ? Bgr{40, 60, 240} : Bgr{25, 40, 100}; }),
         LightProblem::Uneven},
        {"red at the sensor's limit", uniform({20, 40, 255}), LightProblem::Clipped},
        {"a small clipped spot", frame([](int x, int y) { return x < 20 && y < 20 ? Bgr{20, 40, 255} : Bgr{30, 50, 220}; }),
         std::nullopt},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto verdict = LightCheck::ofFrame(c.image);
        ASSERT_TRUE(verdict);
        EXPECT_EQ(verdict->problem, c.problem);
        // good() must agree with the absence of a problem, so callers may test either one.
        EXPECT_EQ(verdict->good(), !c.problem);
    }
}

TEST(LightCheckTest, TheReadingIsTheFramesMeansCellsAndClippedShare)
{
    // The left half clipped red, the right half at half that.
    BgraImage image = frame([](int x, int) { return x < 96 ? Bgr{0, 20, 255} : Bgr{0, 20, 128}; });
    // Red averages (255 + 128) / 2 = 191.5. The dimmest cell has 128 against 255 in the brightest,
    // a share of about 0.502, and the half at 255 makes the clipped share 0.5.
    const auto verdict = LightCheck::ofFrame(image);
    ASSERT_TRUE(verdict);
    EXPECT_NEAR(verdict->reading.red, (255 + 128) / 2.0, 0.01);
    EXPECT_NEAR(verdict->reading.green, 20, 0.01);
    EXPECT_NEAR(verdict->reading.blue, 0, 0.01);
    EXPECT_NEAR(verdict->reading.dimmestCellShare, 128 / 255.0, 0.001);
    EXPECT_NEAR(verdict->reading.clippedShare, 0.5, 0.001);
}

TEST(LightCheckTest, AFrameTooSmallOrUnreadableHasNoVerdict)
{
    // Three pixels a side cannot be cut into four cells, so even a well-coloured frame gets no
    // verdict. That differs from a verdict with a problem, and callers must test for it.
    BgraImage tiny(3, 3);
    tiny.fill(30, 50, 200);
    EXPECT_FALSE(LightCheck::ofFrame(tiny));
    BgraImage empty;
    EXPECT_FALSE(LightCheck::ofFrame(empty));
}

TEST(LightCheckTest, TheTallyNamesTheCommonestProblemAndIsGoodFromFourFramesInFive)
{
    LightCheckTally tally;
    EXPECT_FALSE(tally.mostlyGood()) << "no frames: nothing is known";
    EXPECT_FALSE(tally.commonestProblem());
    const LightVerdict good{};
    const LightVerdict dark{{}, LightProblem::Dark};
    const LightVerdict uneven{{}, LightProblem::Uneven};
    // Eight good frames and two bad ones make exactly 0.8, which still passes, so the limit is
    // inclusive. One more bad frame gives 8 of 11, about 0.73, and also puts Uneven ahead of Dark
    // by two to one.
    for (int i = 0; i < 8; ++i)
        tally.add(good);
    tally.add(dark);
    tally.add(uneven);
    EXPECT_TRUE(tally.mostlyGood());
    tally.add(uneven);
    EXPECT_FALSE(tally.mostlyGood()) << "8 of 11";
    EXPECT_EQ(tally.commonestProblem(), LightProblem::Uneven);
    EXPECT_EQ(tally.timesSeen(LightProblem::Dark), 1);
    EXPECT_EQ(tally.frames(), 11);
    EXPECT_EQ(tally.latest()->problem, LightProblem::Uneven);
    // A frame without a verdict still counts as seen, so unreadable frames raise the total that
    // the good ones are measured against.
    tally.addUnreadable();
    EXPECT_EQ(tally.frames(), 12);
}

// The check run on a camera at the platform boundary, on a virtual clock.
class LightCheckRunTest : public ::testing::Test {
protected:
    // Cells 6, 7, 10 and 11 are the middle four of a 4 x 4 grid numbered from 1 along the rows.
    LightCheckRunTest() { settings.setSpo2(tuning::spo2TuningFrom(nlohmann::json{{"grids", {6, 7, 10, 11}}})); }

    // Runs one check on a platform holding just this device; a null device leaves the platform
    // empty, which is how the missing camera is tested. The platform ends with this call while the
    // queue lives on in the fixture, so events left behind must not reach back into it.
    LightCheckOutcome check(std::shared_ptr<platform::camera::CaptureDevice> device, double seconds = 10)
    {
        platform::camera::FixedCameraPlatform cameras;
        if (device)
            cameras.addDevice(std::move(device));
        return runLightCheck(cameras, settings, queue, "iphone6", seconds);
    }

    tuning::TuningSettings settings;
    platform::queue::VirtualClockQueue queue;
};

TEST_F(LightCheckRunTest, ALitFingertipForTenSecondsWillDo)
{
    platform::camera::FingertipParameters fingertip;
    // At 15 frames a second a tenth of a second is at most two frames out of about 150, too few to
    // pull the good share under four in five.
    fingertip.settlingSeconds = 0.1;
    const auto outcome = check(std::make_shared<platform::camera::SyntheticCaptureDevice>(fingertip));
    EXPECT_EQ(outcome.startProblem, CameraStartProblem::None);
    EXPECT_DOUBLE_EQ(outcome.seconds, 10.0);
    EXPECT_NEAR(outcome.framesPerSecond(), 15.0, 0.2);
    EXPECT_TRUE(outcome.tally.mostlyGood()) << outcome.tally.goodFrames() << " of " << outcome.tally.frames();
    EXPECT_TRUE(outcome.willDo());
    EXPECT_FALSE(outcome.sourceEnded);
}

TEST_F(LightCheckRunTest, AFingertipWithoutLightWillNotDoAndSaysItIsDark)
{
    platform::camera::FingertipParameters fingertip;
    fingertip.red = 50;
    fingertip.green = 10;
    fingertip.blue = 5;
    const auto outcome = check(std::make_shared<platform::camera::SyntheticCaptureDevice>(fingertip));
    // With enough frames collected, the refusal below can come from the light and not from a short
    // run.
    EXPECT_TRUE(outcome.enoughFrames());
    EXPECT_FALSE(outcome.willDo());
    EXPECT_EQ(outcome.tally.commonestProblem(), LightProblem::Dark);
}

TEST_F(LightCheckRunTest, ACameraThatDoesNotStartSaysWhy)
{
    struct Case {
        const char* name;
        std::shared_ptr<platform::camera::CaptureDevice> device;
        CameraStartProblem problem;
    };
    auto unopenable = std::make_shared<testing::ScriptedCaptureDevice>("HD Webcam", platform::camera::CaptureDeviceType::WideAngleCamera);
    unopenable->openError = "in use";
    platform::camera::CaptureCapabilities noTorch;
    noTorch.torch = false;
    // One device for each way a start can fail: none present, one without a torch, and one that
    // has a torch but refuses to open.
    const Case cases[] = {
        {"no camera", nullptr, CameraStartProblem::NoCamera},
        {"no torch", std::make_shared<testing::ScriptedCaptureDevice>("HD Webcam", platform::camera::CaptureDeviceType::WideAngleCamera, noTorch),
         CameraStartProblem::NoTorch},
        {"in use", unopenable, CameraStartProblem::CannotOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = check(c.device);
        EXPECT_EQ(outcome.startProblem, c.problem);
        EXPECT_FALSE(outcome.willDo());
    }
}

TEST_F(LightCheckRunTest, ARecordingThatEndsEarlyHasTooFewFramesAndLeavesNothingOnTheQueue)
{
    // Thirty frames at 15 a second last two seconds, where a full check would see about 150. Every
    // frame is a good one, so the count alone must make the check fail.
    std::vector<testing::ScriptedCaptureDevice::Step> steps(30);
    for (auto& step : steps)
        step.sample.pixels = testing::uniformImage(192, 144, 30, 50, 200);
    auto device = std::make_shared<testing::ScriptedCaptureDevice>("short.mp4", platform::camera::CaptureDeviceType::WideAngleCamera,
                                                                   platform::camera::CaptureCapabilities{}, steps);
    const auto outcome = check(device);
    EXPECT_TRUE(outcome.sourceEnded);
    EXPECT_EQ(outcome.tally.frames(), 30);
    EXPECT_EQ(outcome.tally.goodFrames(), 30);
    EXPECT_NEAR(outcome.seconds, 2.0, 0.1);
    EXPECT_FALSE(outcome.willDo()) << "two seconds of a ten-second check";
    // The check's timer is still due; running it must touch nothing gone.
    queue.run();
}

} // namespace
} // namespace lumitra::capture
