#pragma once

#include "platform/camera/FrameSlotFilter.h"
#include "platform/camera/PacedCaptureDevice.h"
#include "platform/media/TraceFile.h"

#include <filesystem>
#include <vector>

namespace lumitra::platform::camera {

// Mean colour levels of a recording (see TraceFile.h) standing in for the
// back camera. A trace with times presents each sample at its own time; one
// without comes at `sampleRate` a second (30 by default). Either way the
// samples are thinned to 15 a second by the slot rule of the recording
// device; the thinned-out samples are reported as dropped frames, with their
// colour.
//
// It bypasses the pixel path: its frames carry their mean colour and no
// pixels, and VideoProcessing hands (r, g, b, r) straight to its delegate in
// place of the grid or whole-frame reduction.
class TraceCaptureDevice final : public PacedCaptureDevice {
public:
    static constexpr double kDefaultSampleRate = 30.0;

    explicit TraceCaptureDevice(std::filesystem::path file, double sampleRate = kDefaultSampleRate,
                                CaptureCapabilities capabilities = {});
    // A trace already in memory.
    TraceCaptureDevice(std::string name, std::vector<media::MeanColour> samples, double sampleRate = kDefaultSampleRate,
                       CaptureCapabilities capabilities = {});
    TraceCaptureDevice(std::string name, media::Trace trace, double sampleRate = kDefaultSampleRate,
                       CaptureCapabilities capabilities = {});

    double sampleRate() const { return sampleRate_; }
    // Known once the input is open.
    bool hasTimes() const { return trace_.hasTimes(); }

    bool openInput(std::string& error) override;

protected:
    bool rewind(media::FrameSize size, std::string& error) override;
    bool advance(const DropReporter& dropped) override;
    media::SampleBuffer currentFrame() override;

private:
    std::filesystem::path file_;
    queue::MainQueue::Duration sampleTime(std::size_t index) const;

    double sampleRate_;
    media::Trace trace_;
    bool loaded_ = false;
    std::size_t next_ = 0;
    std::size_t current_ = 0;
    FrameSlotFilter slots_;
};

} // namespace lumitra::platform::camera
