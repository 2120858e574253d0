/*
 * Checks the Qt side of capture: mode numbers turned into QCamera modes, a video frame scaled to
 * BGRA, tasks run by the main queue, and a start refused when there is no camera. The tests share
 * one QGuiApplication, made before the first of them runs, because the queue and the camera
 * classes need Qt's application object. Beyond that each test builds its own objects, so their
 * order does not matter. The last test depends on the machine and skips itself where a camera is
 * plugged in.
 */
#include "capture/VideoProcessing.h"
#include "platform/camera/qt/QtCameraModes.h"
#include "platform/camera/qt/QtCameraPlatform.h"
#include "platform/camera/qt/QtFrameConversion.h"
#include "platform/queue/qt/QtMainQueue.h"

#include <QGuiApplication>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace lumitra::app {
namespace {

class QtCaptureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QGuiApplication keeps a reference to argc and the argv pointer for its whole life, so
        // these are static and not locals of this function.
        static int argc = 1;
        static char name[] = "qt_capture_test";
        static char* argv[] = {name, nullptr};
        // No display in tests, whatever the environment says.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt allows one application object in a process; if another suite has made it already,
        // that one is used and application stays null.
        if (QGuiApplication::instance() == nullptr)
            application = new QGuiApplication(argc, argv);
    }
    static inline QGuiApplication* application = nullptr;
};

TEST_F(QtCaptureTest, ModesMapToQtWhereQtHasThem)
{
    EXPECT_EQ(platform::camera::exposureModeFor(0), QCamera::ExposureManual);
    EXPECT_EQ(platform::camera::exposureModeFor(2), QCamera::ExposureAuto);
    EXPECT_EQ(platform::camera::whiteBalanceModeFor(0), QCamera::WhiteBalanceManual);
    EXPECT_EQ(platform::camera::whiteBalanceModeFor(2), QCamera::WhiteBalanceAuto);
    EXPECT_EQ(platform::camera::focusModeFor(0), QCamera::FocusModeManual);
    EXPECT_EQ(platform::camera::focusModeFor(2), QCamera::FocusModeAuto);
    // These numbers have no Qt counterpart. The result must test false, so that a caller can tell
    // "no such mode" from a real one.
    for (int unmapped : {1, 3, -1}) {
        EXPECT_FALSE(platform::camera::exposureModeFor(unmapped)) << unmapped;
        EXPECT_FALSE(platform::camera::whiteBalanceModeFor(unmapped)) << unmapped;
        EXPECT_FALSE(platform::camera::focusModeFor(unmapped)) << unmapped;
    }
    EXPECT_EQ(platform::camera::torchModeFor(platform::camera::TorchMode::On), QCamera::TorchOn);
    EXPECT_EQ(platform::camera::torchModeFor(platform::camera::TorchMode::Off), QCamera::TorchOff);
    EXPECT_EQ(platform::camera::flashModeFor(platform::camera::FlashMode::On), QCamera::FlashOn);
    EXPECT_EQ(platform::camera::positionFor(QCameraDevice::FrontFace), platform::camera::CaptureDevicePosition::Front);
    // A camera that does not report its side counts as a back camera.
    EXPECT_EQ(platform::camera::positionFor(QCameraDevice::UnspecifiedPosition), platform::camera::CaptureDevicePosition::Back);
}

TEST_F(QtCaptureTest, VideoFramesBecomeBgraOfThePresetSize)
{
    // 320x240 and the expected 192x144 are both 4:3, a scale of 0.6, so the picture can shrink
    // without being cropped or stretched.
    QVideoFrame frame(QVideoFrameFormat(QSize(320, 240), QVideoFrameFormat::Format_BGRA8888));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < 240; ++y) {
        // Rows are stepped by bytesPerLine, as Qt may pad a row beyond its 320 * 4 = 1280 bytes.
        uchar* row = frame.bits(0) + y * frame.bytesPerLine(0);
        for (int x = 0; x < 320; ++x) {
            // One flat colour survives any smoothing in the scaler unchanged, and three different
            // values show up swapped channels.
            row[4 * x + 0] = 10;
            row[4 * x + 1] = 20;
            row[4 * x + 2] = 200;
            row[4 * x + 3] = 255;
        }
    }
    frame.unmap();
    platform::media::BgraImage image;
    ASSERT_TRUE(platform::camera::convertToBgra(frame, platform::camera::frameSizeOf(platform::camera::SessionPreset::Low), image));
    ASSERT_EQ(image.width(), 192);
    ASSERT_EQ(image.height(), 144);
    for (int y = 0; y < 144; y += 13)
        for (int x = 0; x < 192; x += 7) {
            const std::uint8_t* pixel = image.row(y) + 4 * x;
            ASSERT_EQ(pixel[0], 10);
            ASSERT_EQ(pixel[1], 20);
            ASSERT_EQ(pixel[2], 200);
        }
    EXPECT_FALSE(platform::camera::convertToBgra(QVideoFrame(), platform::camera::frameSizeOf(platform::camera::SessionPreset::Low), image));
}

TEST_F(QtCaptureTest, TheEventLoopQueueRunsPostedAndDelayedTasksInTime)
{
    platform::queue::QtMainQueue queue;
    std::vector<int> order;
    platform::queue::MainQueue::Duration firedAt{0};
    // Posted first but due last: the order 1, 2, 3 shows that the delay counts, not the order of
    // posting. Its stop() is what lets run() return.
    queue.postAfter(std::chrono::milliseconds(30), [&] {
        order.push_back(3);
        firedAt = queue.now();
        queue.stop();
    });
    queue.post([&] { order.push_back(1); });
    queue.post([&] { order.push_back(2); });
    const auto start = queue.now();
    queue.run();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // start is read after the task was posted, so the gap can come out a little under 30 ms; 25
    // leaves room for that.
    EXPECT_GE(firedAt - start, std::chrono::milliseconds(25));
}

TEST_F(QtCaptureTest, WithoutACameraTheStartSaysCameraNotFound)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    platform::camera::QtCameraPlatform cameras;
    EXPECT_EQ(cameras.authorizationStatusForVideo(), platform::camera::AuthorizationStatus::Denied);
    tuning::TuningSettings settings;
    platform::queue::QtMainQueue queue;
    capture::VideoProcessing camera(cameras, settings, queue, "iphone6");
    EXPECT_FALSE(camera.startRecording());
    EXPECT_EQ(camera.startProblem(), capture::CameraStartProblem::NoCamera);
}

} // namespace
} // namespace lumitra::app
