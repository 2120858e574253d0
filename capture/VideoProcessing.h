#pragma once

#include "capture/FrameReduction.h"
#include "capture/FrameLevelsSink.h"
#include "tuning/TuningSettings.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/camera/CaptureSession.h"
#include "platform/queue/MainQueue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumitra {

class AlertPresenter;

// The camera object of the measurement screen: finds the back camera, runs
// a capture session that delivers BGRA frames on the main queue with the
// per-model camera modes, reduces each frame to red, green, blue and a
// pulse value for its levels sink, and counts dropped frames.
//
// Frames are reduced by the grid reduction, or by the whole-frame reduction
// on the "iphone4" model. Frames that carry their mean colour instead of
// pixels (the trace device) skip the reduction: (r, g, b, r) goes straight
// to the sink.
class VideoProcessing final : public VideoDataOutputDelegate {
public:
    // `deviceModelKey` empty: the running machine's (deviceRow).
    // `alerts` null: the presenter in front.
    VideoProcessing(CameraPlatform& cameras, const TuningSettings& settings, MainQueue& queue,
                    std::string deviceModelKey = {}, AlertPresenter* alerts = nullptr);
    ~VideoProcessing() override;
    VideoProcessing(const VideoProcessing&) = delete;
    VideoProcessing& operator=(const VideoProcessing&) = delete;

    // The telephoto back camera if there is one, else the last wide-angle
    // one discovered; the default video device where discovery is missing.
    std::shared_ptr<CaptureDevice> backFacingCamera() const;
    // True when the session runs; false after an alert when there is no
    // camera or no torch, and false when the camera cannot be opened.
    bool startRecording();
    // Torch off, the frame-rate log line, session stopped and released.
    void stopRecording();

    CaptureDevice* videoDevice() const { return videoDevice_.get(); }
    CaptureSession* captureSession() const { return captureSession_.get(); }
    VideoDataOutput* videoDataOutput() const { return videoDataOutput_.get(); }

    int counter() const { return counter_; }
    void setCounter(int counter) { counter_ = counter; }
    int framedrops() const { return framedrops_; }
    bool isIphone4() const { return isIphone4_; }
    MainQueue::Duration before() const { return before_; }
    MainQueue::Duration after() const { return after_; }

    void setLevelsSink(FrameLevelsSink* sink) { levelsSink_ = sink; }

    // Sees every frame that has colour levels, the ones thinned out to 15 a
    // second too (a trace's; a video's are not converted), with its time in
    // the source: the beat timer wants more than the measurement keeps.
    // Called before the sink; `delivered` is false for a thinned-out one.
    using FrameObserver = std::function<void(MainQueue::Duration time, const FrameLevels& levels, bool delivered)>;
    void setFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }

    void captureOutputDidOutputSampleBuffer(VideoDataOutput& output, const SampleBuffer& sampleBuffer) override;
    void captureOutputDidDropSampleBuffer(VideoDataOutput& output, const SampleBuffer& sampleBuffer) override;
    void captureOutputDidReachEnd(VideoDataOutput& output) override;

private:
    void applyCameraModes(CaptureDevice& device);
    void releaseSession();

    CameraPlatform& cameras_;
    const TuningSettings& settings_;
    MainQueue& queue_;
    std::string deviceModelKey_;
    AlertPresenter* alerts_;

    std::unique_ptr<CaptureSession> captureSession_;
    std::shared_ptr<CaptureDevice> videoDevice_;
    std::shared_ptr<VideoDataOutput> videoDataOutput_;
    bool isIphone4_ = false;
    int counter_ = 0;
    int framedrops_ = 0;
    FrameLevelsSink* levelsSink_ = nullptr;
    FrameObserver frameObserver_;
    MainQueue::Duration before_{0};
    MainQueue::Duration after_{0};

    GridReduction gridReduction_;
    std::vector<int> grids_; // the "grids" setting, read at start
    bool sessionStarted_ = false;
    bool warnedUnreducible_ = false;
};

} // namespace lumitra
