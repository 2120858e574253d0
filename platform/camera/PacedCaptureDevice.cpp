/*
 * Drives a pull-style source from queued events: each tick delivers the current frame, then looks
 * ahead and queues the next tick. A shared token stands for one run of the stream, so callbacks
 * that stop or restart it can be detected afterwards.
 */
#include "platform/camera/PacedCaptureDevice.h"

#include "platform/media/FrameTiming.h"

namespace lumitra::platform::camera {

PacedCaptureDevice::~PacedCaptureDevice() = default;

bool PacedCaptureDevice::startStream(media::FrameSize size, queue::MainQueue& queue, FrameStreamSink& sink, std::string& error)
{
    stopStream();
    if (!rewind(size, error))
        return false;
    queue_ = &queue;
    sink_ = &sink;
    startTime_ = queue.now();
    delivered_ = 0;
    ended_ = false;
    token_ = std::make_shared<int>(0);
    if (lookAhead())
        schedule(0);
    return true;
}

void PacedCaptureDevice::stopStream()
{
    token_.reset();
    sink_ = nullptr;
}

bool PacedCaptureDevice::lookAhead()
{
    const std::weak_ptr<int> token = token_;
    // If the sink stops the stream during a drop, advance still runs on; the token check keeps
    // later drops from reaching the cleared sink.
    const bool more = advance([this, &token](const media::SampleBuffer& dropped) {
        if (!token.expired())
            sink_->frameDropped(dropped);
    });
    // A drop callback may have stopped the stream.
    if (token.expired())
        return false;
    if (!more) {
        token_.reset();
        ended_ = true;
    }
    return more;
}

void PacedCaptureDevice::schedule(std::int64_t k)
{
    const auto due = startTime_ + media::FrameTiming::frameOffset(k);
    // The delay is measured from the start time, so a late tick does not push back those after it.
    queue_->postAfter(due - queue_->now(),
                      [this, k, token = std::weak_ptr<int>(token_)] {
                          if (!token.expired())
                              tick(k);
                      },
                      queue::EventKind::CameraFrame);
}

void PacedCaptureDevice::tick(std::int64_t k)
{
    const std::weak_ptr<int> token = token_;
    ++delivered_;
    // Must precede lookAhead, which moves the source past this frame.
    sink_->frameDelivered(currentFrame());
    // The delegate may have stopped or restarted the stream.
    if (token.expired())
        return;
    if (lookAhead())
        schedule(k + 1);
    else if (ended_ && sink_)
        sink_->streamEnded();
}

} // namespace lumitra::platform::camera
