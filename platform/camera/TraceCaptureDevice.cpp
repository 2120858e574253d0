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

TraceCaptureDevice::TraceCaptureDevice(std::string name, std::vector<MeanColour> samples, std::vector<double> timesMs,
                                       CaptureCapabilities capabilities)
    : PacedCaptureDevice(std::move(name), CaptureDeviceType::WideAngleCamera, CaptureDevicePosition::Back,
                         std::move(capabilities)),
      sampleRate_(kDefaultSampleRate), samples_(std::move(samples)), timesMs_(std::move(timesMs)), loaded_(true)
{
}

double TraceCaptureDevice::secondsOf(std::size_t index) const
{
    return timesMs_.empty() ? static_cast<double>(index) / sampleRate_ : timesMs_[index] / 1000.0;
}

bool TraceCaptureDevice::openInput(std::string& error)
{
    if (!(sampleRate_ > 0) || !std::isfinite(sampleRate_)) {
        error = localizedName() + ": the sample rate must be a positive number of samples a second";
        return false;
    }
    if (!loaded_) {
        auto samples = readTraceFile(file_, error, &timesMs_);
        if (!samples)
            return false;
        samples_ = std::move(*samples);
        loaded_ = true;
    }
    if (timed() && timesMs_.size() != samples_.size()) {
        error = localizedName() + ": " + std::to_string(timesMs_.size()) + " frame times for " +
                std::to_string(samples_.size()) + " frames";
        return false;
    }
    for (std::size_t i = 1; i < timesMs_.size(); ++i) {
        if (!(timesMs_[i] > timesMs_[i - 1])) {
            error = localizedName() + ": frame " + std::to_string(i) + "'s time is not after the previous frame's";
            return false;
        }
    }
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


bool TraceCaptureDevice::advance(const DropReporter& dropped)
{
    while (next_ < samples_.size()) {
        const std::size_t index = next_++;
        const double seconds = secondsOf(index);
        // A hair of tolerance so that exact multiples are not lost to rounding.
        const auto slot = static_cast<std::int64_t>(std::floor(seconds * FrameTiming::kFramesPerSecond + 1e-9));
        if (slots_.admit(slot)) {
            current_ = index;
            return true;
        }
        dropped(SampleBuffer{nullptr, secondsToDuration(seconds), std::nullopt});
    }
    return false;
}

SampleBuffer TraceCaptureDevice::currentFrame()
{
    return SampleBuffer{nullptr, secondsToDuration(secondsOf(current_)), samples_[current_]};
}

} // namespace lumitra
