/*
 * Replays a list of colour samples as frames without pixels. Samples come from a file, read once
 * on first opening, or from memory; advance walks through them, keeps the first in each time slot
 * and reports the rest as dropped, and currentFrame wraps the kept one. Delivery follows the base
 * class's pace by frame count, while the sample's own time travels only as its presentation time.
 */
#include "platform/camera/TraceCaptureDevice.h"

#include "platform/media/FrameTiming.h"
#include "platform/media/TraceFile.h"

#include <cmath>

namespace lumitra::platform::camera {

TraceCaptureDevice::TraceCaptureDevice(std::filesystem::path file, double sampleRate, CaptureCapabilities capabilities)
    : PacedCaptureDevice("trace " + file.filename().string(), CaptureDeviceType::WideAngleCamera,
                         CaptureDevicePosition::Back, std::move(capabilities)),
      file_(std::move(file)), sampleRate_(sampleRate)
{
}

// Marking the trace as loaded keeps openInput from reading file_, which stays empty here.
TraceCaptureDevice::TraceCaptureDevice(std::string name, std::vector<media::MeanColour> samples, double sampleRate,
                                       CaptureCapabilities capabilities)
    : PacedCaptureDevice(std::move(name), CaptureDeviceType::WideAngleCamera, CaptureDevicePosition::Back,
                         std::move(capabilities)),
      sampleRate_(sampleRate), trace_{std::move(samples), {}}, loaded_(true)
{
}

TraceCaptureDevice::TraceCaptureDevice(std::string name, media::Trace trace, double sampleRate,
                                       CaptureCapabilities capabilities)
    : PacedCaptureDevice(std::move(name), CaptureDeviceType::WideAngleCamera, CaptureDevicePosition::Back,
                         std::move(capabilities)),
      sampleRate_(sampleRate), trace_(std::move(trace)), loaded_(true)
{
}

bool TraceCaptureDevice::openInput(std::string& error)
{
    // Written as a negation so that NaN is refused too.
    if (!(sampleRate_ > 0) || !std::isfinite(sampleRate_)) {
        error = localizedName() + ": the sample rate must be a positive number of samples a second";
        return false;
    }
    if (loaded_)
        return true;
    auto trace = media::readTraceFile(file_, error);
    if (!trace)
        return false;
    trace_ = std::move(*trace);
    loaded_ = true;
    return true;
}

bool TraceCaptureDevice::rewind(media::FrameSize, std::string& error)
{
    // The samples stay in memory between runs, so a restart only resets the position and the slot
    // filter.
    if (!loaded_ && !openInput(error))
        return false;
    next_ = 0;
    slots_.reset();
    return true;
}

queue::MainQueue::Duration TraceCaptureDevice::sampleTime(std::size_t index) const
{
    // Recorded times win over the sample rate. Milliseconds are scaled by 1000 and rounded, so
    // 33.3333 ms becomes a count of 33333.
    if (trace_.hasTimes())
        return queue::MainQueue::Duration(std::llround(trace_.timesMs[index] * 1000.0));
    return queue::secondsToDuration(static_cast<double>(index) / sampleRate_);
}

bool TraceCaptureDevice::advance(const DropReporter& dropped)
{
    while (next_ < trace_.samples.size()) {
        const std::size_t index = next_++;
        const double seconds =
            trace_.hasTimes() ? trace_.timesMs[index] / 1000.0 : static_cast<double>(index) / sampleRate_;
        // A hair of tolerance so that exact multiples are not lost to rounding.
        const auto slot = static_cast<std::int64_t>(std::floor(seconds * media::FrameTiming::kFramesPerSecond + 1e-9));
        if (slots_.admit(slot)) {
            // next_ has already moved on, so the kept index is stored for currentFrame.
            current_ = index;
            return true;
        }
        dropped(media::SampleBuffer{nullptr, sampleTime(index), trace_.samples[index]});
    }
    return false;
}

media::SampleBuffer TraceCaptureDevice::currentFrame()
{
    return media::SampleBuffer{nullptr, sampleTime(current_), trace_.samples[current_]};
}

} // namespace lumitra::platform::camera
