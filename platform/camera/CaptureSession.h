#pragma once

#include "platform/camera/CaptureDevice.h"
#include "platform/camera/CaptureTypes.h"
#include "platform/queue/MainQueue.h"

#include <memory>
#include <string>
#include <vector>

namespace lumitra {

class VideoDataOutput;

// Receives the frames of a video data output.
class VideoDataOutputDelegate {
public:
    virtual ~VideoDataOutputDelegate() = default;
    virtual void captureOutputDidOutputSampleBuffer(VideoDataOutput& output, const SampleBuffer& sampleBuffer) = 0;
    virtual void captureOutputDidDropSampleBuffer(VideoDataOutput& output, const SampleBuffer& sampleBuffer) = 0;
    // The input was a recording and it has ended.
    virtual void captureOutputDidReachEnd(VideoDataOutput&) {}
};

// A camera as an input of a session; created only when the device can
// serve as one.
class CaptureDeviceInput {
public:
    // None, with `error` set, when the device cannot be opened.
    static std::shared_ptr<CaptureDeviceInput> deviceInputWithDevice(std::shared_ptr<CaptureDevice> device,
                                                                    std::string& error);
    CaptureDevice& device() const { return *device_; }
    const std::shared_ptr<CaptureDevice>& sharedDevice() const { return device_; }

private:
    explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device) : device_(std::move(device)) {}
    std::shared_ptr<CaptureDevice> device_;
};

// Where frames leave a session: format, late-frame policy and the delegate
// with the queue it is called on.
class VideoDataOutput final : public FrameStreamSink {
public:
    void setAlwaysDiscardsLateVideoFrames(bool discard) { discardsLateFrames_ = discard; }
    bool alwaysDiscardsLateVideoFrames() const { return discardsLateFrames_; }
    // Only 32-bit BGRA is produced; false for any other format.
    bool setVideoSettings(std::uint32_t pixelFormat);
    std::uint32_t pixelFormat() const { return pixelFormat_; }
    // The delegate is not owned; `queue` is where its calls run.
    void setSampleBufferDelegate(VideoDataOutputDelegate* delegate, MainQueue* queue);
    VideoDataOutputDelegate* sampleBufferDelegate() const { return delegate_; }
    MainQueue* callbackQueue() const { return queue_; }

    void frameDelivered(const SampleBuffer& sample) override;
    void frameDropped(const SampleBuffer& sample) override;
    void streamEnded() override;

private:
    bool discardsLateFrames_ = false;
    std::uint32_t pixelFormat_ = kPixelFormatBGRA;
    VideoDataOutputDelegate* delegate_ = nullptr;
    MainQueue* queue_ = nullptr;
};

// One device input, one video data output and a preset; frames flow only
// while running.
class CaptureSession {
public:
    ~CaptureSession();

    void beginConfiguration() { ++configuring_; }
    void commitConfiguration();
    void setSessionPreset(SessionPreset preset) { preset_ = preset; }
    SessionPreset sessionPreset() const { return preset_; }

    bool canAddInput(const CaptureDeviceInput& input) const;
    void addInput(std::shared_ptr<CaptureDeviceInput> input);
    void removeInput(const std::shared_ptr<CaptureDeviceInput>& input);
    void addOutput(std::shared_ptr<VideoDataOutput> output);
    void removeOutput(const std::shared_ptr<VideoDataOutput>& output);
    const std::vector<std::shared_ptr<CaptureDeviceInput>>& inputs() const { return inputs_; }
    const std::vector<std::shared_ptr<VideoDataOutput>>& outputs() const { return outputs_; }

    // Starts the input's stream into the output. Without an input, an
    // output with a queue, or when the device refuses, the session stays
    // stopped and the reason is logged.
    void startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }

private:
    SessionPreset preset_ = SessionPreset::Low;
    int configuring_ = 0;
    bool running_ = false;
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
    std::vector<std::shared_ptr<VideoDataOutput>> outputs_;
};

} // namespace lumitra
