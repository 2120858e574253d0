#pragma once

#include "capture/FrameReduction.h"
#include "capture/FrameLevelsSink.h"
#include "capture/FrameSource.h"
#include "capture/MeasurementCamera.h"
#include "tuning/TuningSettings.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/queue/MainQueue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumitra::capture {

// The camera of a measurement: finds the back camera, applies the
// per-model camera modes, runs the device's stream of BGRA frames on the
// main queue, reduces each frame to red, green, blue and a pulse value for
// its levels sink, and counts dropped frames.
//
// Frames are reduced by the grid reduction, or by the whole-frame reduction
// on the "iphone4" model. Frames that carry their mean colour instead of
// pixels (the trace device) skip the reduction: (r, g, b, r) goes straight
// to the sink.
class VideoProcessing final : public MeasurementCamera, private platform::camera::FrameStreamSink {
public:
    // `deviceModelKey` empty: this machine's (see hostMachineIdentifier).
    VideoProcessing(platform::camera::CameraPlatform& cameras, const tuning::TuningSettings& settings, platform::queue::MainQueue& queue,
                    std::string deviceModelKey = {});
    // Films with `source`'s cameras, which it keeps.
    VideoProcessing(FrameSource source, const tuning::TuningSettings& settings, platform::queue::MainQueue& queue,
                    std::string deviceModelKey = {});
    ~VideoProcessing() override;
    VideoProcessing(const VideoProcessing&) = delete;
    VideoProcessing& operator=(const VideoProcessing&) = delete;

    // What the frames come from; empty cameras when constructed on a
    // platform of the caller's.
    const FrameSource& source() const { return source_; }

    // The telephoto back camera if there is one, else the last wide-angle
    // one discovered; the default video device where discovery is missing.
    std::shared_ptr<platform::camera::CaptureDevice> backFacingCamera() const { return backFacingCameraOf(cameras_); }
    // The same among `cameras`: the camera a measurement there films with.
    static std::shared_ptr<platform::camera::CaptureDevice> backFacingCameraOf(const platform::camera::CameraPlatform& cameras);
    // True when the stream runs; false without a camera or a torch, or when
    // the camera cannot be opened (startProblem() says which).
    bool startRecording() override;
    CameraStartProblem startProblem() const override { return startProblem_; }
    // Torch off, the frame-rate log line, stream stopped.
    void stopRecording() override;
    bool isStreaming() const { return streaming_; }

    platform::camera::CaptureDevice* videoDevice() const { return videoDevice_.get(); }

    int counter() const override { return counter_; }
    void setCounter(int counter) override { counter_ = counter; }
    bool isTorchOff() override;
    void switchTorchAndFlashOn() override;
    int framedrops() const { return framedrops_; }
    bool isIphone4() const { return isIphone4_; }
    platform::queue::MainQueue::Duration before() const { return before_; }
    platform::queue::MainQueue::Duration after() const { return after_; }

    void setLevelsSink(FrameLevelsSink* sink) { levelsSink_ = sink; }

    // Sees every frame that has colour levels, the ones thinned out to 15 a
    // second too (a trace's; a video's are not converted), with its time in
    // the source: the beat timer wants more than the measurement keeps.
    // Called before the sink; `delivered` is false for a thinned-out one.
    using FrameObserver = std::function<void(platform::queue::MainQueue::Duration time, const FrameLevels& levels, bool delivered)>;
    void setFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }

    // Sees the pixels of every delivered frame that has them, before they
    // are reduced: the preview and the light check.
    using PictureObserver = std::function<void(platform::media::PixelBuffer& pixels)>;
    void setPictureObserver(PictureObserver observer) { pictureObserver_ = std::move(observer); }

private:
    void frameDelivered(const platform::media::SampleBuffer& sample) override;
    void frameDropped(const platform::media::SampleBuffer& sample) override;
    void streamEnded() override;
    void applyCameraModes(platform::camera::CaptureDevice& device);
    void tellFrame(platform::queue::MainQueue::Duration time, const FrameLevels& levels, bool delivered);
    void stopStream();

    FrameSource source_;
    platform::camera::CameraPlatform& cameras_;
    const tuning::TuningSettings& settings_;
    platform::queue::MainQueue& queue_;
    std::string deviceModelKey_;

    std::shared_ptr<platform::camera::CaptureDevice> videoDevice_;
    CameraStartProblem startProblem_ = CameraStartProblem::None;
    bool streaming_ = false;
    bool isIphone4_ = false;
    int counter_ = 0;
    int framedrops_ = 0;
    FrameLevelsSink* levelsSink_ = nullptr;
    FrameObserver frameObserver_;
    PictureObserver pictureObserver_;
    platform::queue::MainQueue::Duration before_{0};
    platform::queue::MainQueue::Duration after_{0};

    GridReduction gridReduction_;
    std::vector<int> grids_; // the "grids" setting, read at start
    bool warnedUnreducible_ = false;
};

} // namespace lumitra::capture
