#pragma once

#include "platform/camera/ConfigurableCaptureDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace lumitra::platform::camera {

// A device whose frames come from a source of ours (a recording, a trace, a
// pulse model) rather than a sensor. It keeps the camera's pace on the main
// queue: started at time T, it delivers its frame k at
// T + FrameTiming::frameOffset(k), that is (k + 1)/15 s after the start.
// When the source runs out the frames stop with the last frame, the sink is
// told the stream ended, and nothing is left on the queue after it.
class PacedCaptureDevice : public ConfigurableCaptureDevice {
public:
    using ConfigurableCaptureDevice::ConfigurableCaptureDevice;
    ~PacedCaptureDevice() override;

    bool startStream(media::FrameSize size, queue::MainQueue& queue, FrameStreamSink& sink, std::string& error) final;
    void stopStream() final;

    bool isStreaming() const { return token_ != nullptr; }
    std::int64_t framesDelivered() const { return delivered_; }

protected:
    using DropReporter = std::function<void(const media::SampleBuffer&)>;

    // Prepares the source to produce frames of `size` from its beginning.
    virtual bool rewind(media::FrameSize size, std::string& error) = 0;
    // Moves to the next frame to deliver, reporting the frames skipped on
    // the way to `dropped`; false when the source has ended. The device
    // looks one frame ahead, so that the stream ends with its last frame.
    virtual bool advance(const DropReporter& dropped) = 0;
    // The frame advance() moved to, made at the moment it is delivered.
    virtual media::SampleBuffer currentFrame() = 0;

private:
    bool lookAhead();
    void schedule(std::int64_t k);
    void tick(std::int64_t k);

    queue::MainQueue* queue_ = nullptr;
    FrameStreamSink* sink_ = nullptr;
    queue::MainQueue::Duration startTime_{0};
    std::int64_t delivered_ = 0;
    bool ended_ = false;
    // Pending ticks hold a weak reference: stopping or destroying the device
    // makes them do nothing.
    std::shared_ptr<int> token_;
};

} // namespace lumitra::platform::camera
