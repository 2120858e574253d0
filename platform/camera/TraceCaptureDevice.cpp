#include "platform/camera/TraceCaptureDevice.h"

#include "platform/media/FrameTiming.h"
#include "platform/media/TraceFile.h"

#include <cmath>

namespace lumitra {

TraceCaptureDevice::TraceCaptureDevice(std::filesystem::path file, double sampleRate, CaptureCapabilities capabilities)
    : PacedCaptureDevice("trace " + file.filename().string(), CaptureDeviceType::WideAngleCamera,
                         CaptureDevicePosition::Back, std::move(capabilities)),
      file_(std::move(file)), sampleRate_(sampleRate)
{
}

TraceCaptureDevice::TraceCaptureDevice(std::string name, std::vector<MeanColour> samples, double sampleRate,
                                       CaptureCapabilities capabilities)
    : PacedCaptureDevice(std::move(name), CaptureDeviceType::WideAngleCamera, CaptureDevicePosition::Back,
                         std::move(capabilities)),
      sampleRate_(sampleRate), samples_(std::move(samples)), loaded_(true)
{
}

bool TraceCaptureDevice::openInput(std::string& error)
{
    if (!(sampleRate_ > 0) || !std::isfinite(sampleRate_)) {
        error = localizedName() + ": the sample rate must be a positive number of samples a second";
        return false;
    }
    if (loaded_)
        return true;
    auto samples = readTraceFile(file_, error);
    if (!samples)
        return false;
    samples_ = std::move(*samples);
    loaded_ = true;
    return true;
}

bool TraceCaptureDevice::rewind(FrameSize, std::string& error)
{
    if (!loaded_ && !openInput(error))
        return false;
    next_ = 0;
    slots_.reset();
    return true;
}

namespace {
MainQueue::Duration sampleTime(std::size_t index, double rate)
{
    return secondsToDuration(static_cast<double>(index) / rate);
}
} // namespace

bool TraceCaptureDevice::advance(const DropReporter& dropped)
{
    while (next_ < samples_.size()) {
        const std::size_t index = next_++;
        const double seconds = static_cast<double>(index) / sampleRate_;
        // A hair of tolerance so that exact multiples are not lost to rounding.
        const auto slot = static_cast<std::int64_t>(std::floor(seconds * FrameTiming::kFramesPerSecond + 1e-9));
        if (slots_.admit(slot)) {
            current_ = index;
            return true;
        }
        dropped(SampleBuffer{nullptr, sampleTime(index, sampleRate_), std::nullopt});
    }
    return false;
}

SampleBuffer TraceCaptureDevice::currentFrame()
{
    return SampleBuffer{nullptr, sampleTime(current_, sampleRate_), samples_[current_]};
}

} // namespace lumitra
