/*
 * Connects one camera to one video output and passes its frames on to a delegate. The session
 * hands the output to the device as its frame sink, so frames go from device to output to delegate
 * without passing through the session. An input, an output and a callback queue must be in place
 * before startRunning().
 */
#include "platform/camera/CaptureSession.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace lumitra {

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::deviceInputWithDevice(std::shared_ptr<CaptureDevice> device,
                                                                              std::string& error)
{
    if (!device) {
        error = "no camera device";
        return nullptr;
    }
    if (!device->openInput(error))
        return nullptr;
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<CaptureDeviceInput>(new CaptureDeviceInput(std::move(device)));
}

bool VideoDataOutput::setVideoSettings(std::uint32_t pixelFormat)
{
    if (pixelFormat != kPixelFormatBGRA)
        return false;
    pixelFormat_ = pixelFormat;
    return true;
}

void VideoDataOutput::setSampleBufferDelegate(VideoDataOutputDelegate* delegate, MainQueue* queue)
{
    // The delegate is looked up at each frame, but the queue is handed to the device only at
    // start, so a new queue takes effect at the next start.
    delegate_ = delegate;
    queue_ = queue;
}

// Our devices call these on the output's queue already, so the delegate is
// called at once: a frame is handled before the next one is taken.
void VideoDataOutput::frameDelivered(const SampleBuffer& sample)
{
    if (delegate_)
        delegate_->captureOutputDidOutputSampleBuffer(*this, sample);
}

void VideoDataOutput::streamEnded()
{
    // The session still counts as running after the end, until stopRunning() is called.
    if (delegate_)
        delegate_->captureOutputDidReachEnd(*this);
}

void VideoDataOutput::frameDropped(const SampleBuffer& sample)
{
    if (delegate_)
        delegate_->captureOutputDidDropSampleBuffer(*this, sample);
}

// The device holds a reference to the output as its sink, so the stream is stopped before the
// members are released.
CaptureSession::~CaptureSession() { stopRunning(); }

void CaptureSession::commitConfiguration()
{
    if (configuring_ > 0)
        --configuring_;
}

bool CaptureSession::canAddInput(const CaptureDeviceInput&) const { return inputs_.empty(); }

void CaptureSession::addInput(std::shared_ptr<CaptureDeviceInput> input)
{
    if (!input || !canAddInput(*input)) {
        LUMITRA_WARNING("capture session: input not added (a session takes one camera)");
        return;
    }
    inputs_.push_back(std::move(input));
}

void CaptureSession::removeInput(const std::shared_ptr<CaptureDeviceInput>& input)
{
    // Stopping comes before erasing because stopRunning() reaches the device through `inputs_`.
    if (running_ && !inputs_.empty() && inputs_.front() == input)
        stopRunning();
    std::erase(inputs_, input);
}

void CaptureSession::addOutput(std::shared_ptr<VideoDataOutput> output)
{
    if (!output || !outputs_.empty()) {
        LUMITRA_WARNING("capture session: output not added (a session has one video output)");
        return;
    }
    outputs_.push_back(std::move(output));
}

void CaptureSession::removeOutput(const std::shared_ptr<VideoDataOutput>& output)
{
    if (running_ && !outputs_.empty() && outputs_.front() == output)
        stopRunning();
    std::erase(outputs_, output);
}

void CaptureSession::startRunning()
{
    if (running_)
        return;
    if (inputs_.empty() || outputs_.empty() || outputs_.front()->callbackQueue() == nullptr) {
        LUMITRA_ERROR("capture session not started: it needs a camera input and a video output with a queue");
        return;
    }
    std::string error;
    VideoDataOutput& output = *outputs_.front();
    // The preset is read here only; changing it while running waits for the next start. A refusal
    // leaves `running_` false, so starting can be tried again.
    if (!inputs_.front()->device().startStream(frameSizeOf(preset_), *output.callbackQueue(), output, error)) {
        LUMITRA_ERROR("capture session not started: %s", error.c_str());
        return;
    }
    running_ = true;
}

void CaptureSession::stopRunning()
{
    if (!running_)
        return;
    // Cleared first, so a nested call during stopStream() returns at once.
    running_ = false;
    if (!inputs_.empty())
        inputs_.front()->device().stopStream();
}

} // namespace lumitra
