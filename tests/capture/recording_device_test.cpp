/*
 * Encodes small videos into a temporary folder, plays them through RecordingCaptureDevice and
 * checks which frames come out, when, and with what colours. A shared helper opens the input,
 * starts the stream at the low preset size and runs a virtual clock queue until it is empty, so
 * its callers look at a finished playback. The sink keeps delivered and dropped frames apart,
 * which is how the thinning to 15 frames a second is counted. Damaged input ends in one of two
 * ways: a cut file still yields frames and a problem text, while something that is no video is
 * refused on opening.
 */
#include "capture/FrameReduction.h"
#include "platform/foundation/CapturingLogSink.h"
#include "testing/LogCapture.h"
#include "platform/camera/FingertipModel.h"
#include "platform/media/VideoFileEncoder.h"
#include "platform/media/FrameTiming.h"
#include "platform/camera/RecordingCaptureDevice.h"
#include "platform/queue/VirtualClockQueue.h"
#include "testing/CaptureTestSupport.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace lumitra::capture {
namespace {

using testing::Colour;
using testing::CollectingFrameSink;
using testing::TemporaryDirectory;

constexpr platform::media::FrameSize kLowPreset = platform::camera::frameSizeOf(platform::camera::SessionPreset::Low);

// Holds copies of the sink's lists, because the sink and its queue are gone when replay() returns.
struct Replay {
    std::vector<CollectingFrameSink::Frame> delivered;
    std::vector<CollectingFrameSink::Frame> dropped;
    std::string problem;
};

// Opening comes before starting, as the device is used everywhere here. The problem text is read
// after the queue has run, so it includes trouble met in the middle of the file.
Replay replay(platform::camera::RecordingCaptureDevice& device)
{
    // A new queue for each call gives every playback its own clock, so delivery times can be
    // compared with offsets counted from the start.
    platform::queue::VirtualClockQueue queue;
    CollectingFrameSink sink(queue);
    std::string error;
    // EXPECT rather than ASSERT, here and in writeVideo(): a fatal assertion can be used only in a
    // function that returns void.
    EXPECT_TRUE(device.openInput(error)) << error;
    EXPECT_TRUE(device.startStream(kLowPreset, queue, sink, error)) << error;
    queue.run();
    return {sink.delivered, sink.dropped, device.problem()};
}

class RecordingDeviceTest : public ::testing::Test {
protected:
    // The video has colours.size() * framesEach frames, each colour held for framesEach of them.
    // The path comes back even when encoding failed; the failure is then already recorded.
    std::filesystem::path writeVideo(const std::string& name, const std::vector<Colour>& colours, int framesEach,
                                     int fps, int width = 192, int height = 144)
    {
        const auto file = directory / name;
        std::string error;
        EXPECT_TRUE(testing::writeColourVideo(file, colours, framesEach, fps, width, height, error)) << error;
        return file;
    }

    TemporaryDirectory directory;
    testing::LogCapture log{platform::foundation::LogLevel::Info};
};

TEST_F(RecordingDeviceTest, AGeneratedFileDecodesBackToItsColoursAtTheLowPresetSize)
{
    const std::vector<Colour> colours = {{10, 20, 200}, {40, 120, 230}, {200, 60, 30}, {128, 128, 128}};
    struct Case {
        const char* name;
        int width, height;
    };
    // The three sizes are all 4:3 like the preset, so scaling up or down needs neither cropping
    // nor padding.
    for (const Case& c : std::vector<Case>{{"same-size.mp4", 192, 144}, {"larger.mkv", 640, 480}, {"small.avi", 96, 72}}) {
        SCOPED_TRACE(c.name);
        platform::camera::RecordingCaptureDevice device(writeVideo(c.name, colours, 15, 15, c.width, c.height));
        const Replay result = replay(device);
        // Four colours of 15 frames at 15 fps fill 60 slots with one frame each, so nothing is
        // dropped. The count must be exact before going on, as i / 15 indexes the four colours
        // below.
        ASSERT_EQ(result.delivered.size(), 60u);
        EXPECT_TRUE(result.dropped.empty());
        EXPECT_EQ(result.problem, "");
        for (std::size_t i = 0; i < result.delivered.size(); ++i) {
            const auto& frame = result.delivered[i];
            ASSERT_NE(frame.sample.imageBuffer(), nullptr);
            EXPECT_EQ(frame.sample.imageBuffer()->width(), 192);
            EXPECT_EQ(frame.sample.imageBuffer()->height(), 144);
            EXPECT_EQ(frame.time, platform::media::FrameTiming::frameOffset(static_cast<std::int64_t>(i)));
            // Skip the frame on each colour change, where the codec blends.
            if (i % 15 == 0)
                continue;
            const auto levels = wholeFrameReduction(*frame.sample.imageBuffer());
            ASSERT_TRUE(levels);
            // Frame 16, for example, gives 16 / 15 = 1, the second colour.
            const Colour& expected = colours[i / 15];
            EXPECT_NEAR(levels->red, expected.red, 3) << "frame " << i;
            EXPECT_NEAR(levels->blue, expected.blue, 3) << "frame " << i;
            // The whole-frame reduction's green level is a weighted brightness of all three
            // channels, not the green mean. Grey 128 stays 128, since the weights add up to 1. The
            // margin of 3 allows for lossy encoding.
            EXPECT_NEAR(levels->green, 0.299 * expected.red + 0.587 * expected.green + 0.114 * expected.blue, 3)
                << "frame " << i;
        }
    }
}

// The expected counts follow from the length: 90 frames at 30 fps last 3 s, which is 45 slots with
// two frames each, so 45 are delivered and 45 dropped. At 25 fps, 50 frames last 2 s and share 30
// slots, which drops 20.
TEST_F(RecordingDeviceTest, DeliversTheFirstFrameOfEachFifteenthOfASecond)
{
    struct Case {
        int fps;
        int frames;
        std::size_t delivered;
        std::size_t dropped;
    };
    // 10 fps: every frame opens a new slot, so all are delivered (at the
    // camera's pace of 15 a second).
    for (const Case& c : std::vector<Case>{{15, 45, 45, 0}, {30, 90, 45, 45}, {60, 120, 30, 90}, {25, 50, 30, 20}, {10, 20, 20, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps");
        platform::camera::RecordingCaptureDevice device(writeVideo("rate" + std::to_string(c.fps) + ".mp4", {{0, 0, 200}}, c.frames, c.fps));
        const Replay result = replay(device);
        EXPECT_EQ(result.delivered.size(), c.delivered);
        EXPECT_EQ(result.dropped.size(), c.dropped);
        // Delivered frames come from ascending, distinct slots.
        std::int64_t lastSlot = -1;
        for (const auto& frame : result.delivered) {
            // Times are whole microseconds, truncated: add one back.
            const std::int64_t slot = (frame.sample.presentationTime.count() + 1) * platform::media::FrameTiming::kFramesPerSecond / 1'000'000;
            // Slot 1 starts at 66666.67 microseconds, stored as 66666; without the added one,
            // 66666 * 15 / 1000000 would give slot 0. Gaps are allowed: at 10 fps the slots run 0,
            // 1, 3, 4, 6.
            EXPECT_GT(slot, lastSlot);
            lastSlot = slot;
        }
    }
}

TEST_F(RecordingDeviceTest, EachStartReplaysFromTheBeginningAndTheTorchIsRemembered)
{
    platform::camera::RecordingCaptureDevice device(writeVideo("twice.mp4", {{0, 0, 200}}, 30, 15));
    EXPECT_TRUE(device.hasTorch());
    // The same device object is played twice; a device that kept its position in the file would
    // deliver nothing the second time.
    EXPECT_EQ(replay(device).delivered.size(), 30u);
    EXPECT_EQ(replay(device).delivered.size(), 30u);
    device.lockForConfiguration();
    device.setTorchMode(platform::camera::TorchMode::On);
    device.unlockForConfiguration();
    EXPECT_EQ(device.torchMode(), platform::camera::TorchMode::On);
}

TEST_F(RecordingDeviceTest, ATruncatedFileDeliversTheFramesBeforeTheCutThenEnds)
{
    // A noisy fingertip, so that the frames and not the index fill the file.
    const auto whole = directory / "whole.mp4";
    {
        // The enclosing block destroys the encoder before the file is opened for reading.
        platform::media::VideoFileEncoder::Settings settings;
        settings.quality = 10;
        std::string error;
        auto encoder = platform::media::VideoFileEncoder::create(whole, settings, error);
        ASSERT_TRUE(encoder) << error;
        const platform::camera::FingertipModel model(platform::camera::FingertipParameters{});
        platform::media::BgraImage image(192, 144);
        for (int i = 0; i < 120; ++i) {
            model.render(i / 30.0, static_cast<std::uint64_t>(i), true, image);
            ASSERT_TRUE(encoder->encodeFrame(image, error)) << error;
        }
        ASSERT_TRUE(encoder->finish(error)) << error;
    }
    platform::camera::RecordingCaptureDevice original(whole);
    const Replay full = replay(original);
    // 120 frames are thinned to every second one, which leaves 60.
    ASSERT_EQ(full.delivered.size(), 60u);
    EXPECT_EQ(full.problem, "");

    const auto size = std::filesystem::file_size(whole);
    for (const double keep : {0.25, 0.5, 0.9}) {
        SCOPED_TRACE(::testing::Message() << "kept " << keep);
        const auto cut = directory / ("cut" + std::to_string(static_cast<int>(keep * 100)) + ".mp4");
        // resize_file cuts in place, so each case works on its own copy and the whole file stays
        // available for the next.
        std::filesystem::copy_file(whole, cut, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file(cut, static_cast<std::uintmax_t>(static_cast<double>(size) * keep));
        // Forgets the warnings of the previous cut, so the count below belongs to this file.
        log->clear();
        platform::camera::RecordingCaptureDevice device(cut);
        const Replay result = replay(device);
        EXPECT_GT(result.delivered.size(), 0u);
        EXPECT_LT(result.delivered.size(), 60u);
        EXPECT_TRUE(result.problem.starts_with(cut.string() + ": ")) << result.problem;
        EXPECT_GE(log->countPrefix(cut.string() + ": "), 1u) << "a warning naming the file";
        // The frames that come are the recording's own frames.
        for (std::size_t i = 0; i + 1 < result.delivered.size(); ++i) {
            // The loop leaves out the last delivered frame, whose data the cut may have damaged.
            const auto* got = result.delivered[i].sample.imageBuffer();
            const auto expected = wholeFrameReduction(*full.delivered[i].sample.imageBuffer());
            // The reduction takes a non-const buffer, since locking a buffer is not a const
            // operation.
            const auto actual = wholeFrameReduction(*const_cast<platform::media::PixelBuffer*>(got));
            ASSERT_TRUE(expected && actual);
            // Exact equality, unlike the colour test: both sides decode the same encoded bytes.
            EXPECT_EQ(actual->red, expected->red) << "frame " << i;
            EXPECT_EQ(actual->blue, expected->blue) << "frame " << i;
        }
    }
}

TEST_F(RecordingDeviceTest, FilesThatAreNotVideosAreRefusedWithTheirNameAndProblem)
{
    const auto text = directory / "notes.mp4";
    std::ofstream(text) << "this is not a video\n";
    const auto empty = directory / "empty.mp4";
    // Creates the zero-length file. The braces matter: with parentheses this would declare a
    // variable called empty.
    std::ofstream{empty};
    const auto trace = directory / "trace.csv";
    std::ofstream(trace) << "R,G,B\n1,2,3\n";
    struct Case {
        std::filesystem::path file;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {directory / "missing.mp4", "no such file"},
        {directory.path(), "is a folder, not a video file"},
        {text, "cannot be read as a video file"},
        {empty, "cannot be read as a video file"},
        {trace, "cannot be read as a video file"},
    };
    for (const auto& c : cases) {
        // Constructing the device on a bad path does not fail; the refusal comes from openInput().
        platform::camera::RecordingCaptureDevice device(c.file);
        std::string error;
        EXPECT_FALSE(device.openInput(error)) << c.file;
        // Only the beginning is compared, so the message may go on with further detail.
        EXPECT_TRUE(error.starts_with(c.file.string() + ": " + c.problem)) << error;
    }
}

} // namespace
} // namespace lumitra::capture
