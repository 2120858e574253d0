#pragma once

#include "platform/camera/FrameSlotFilter.h"
#include "platform/camera/PacedCaptureDevice.h"

#include <filesystem>
#include <vector>

namespace lumitra {

// Mean colour levels of a recording (see TraceFile.h) standing in for the
// back camera. Samples at `sampleRate` a second (30 by default) are thinned
// to 15 a second by the slot rule of the recording device; the thinned-out
// samples are reported as dropped frames. A trace with a time column is
// slotted by its own frame times instead, and the sample rate is not used.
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
    TraceCaptureDevice(std::string name, std::vector<MeanColour> samples, double sampleRate = kDefaultSampleRate,
                       CaptureCapabilities capabilities = {});
    // A trace in memory with each frame's time, milliseconds from the start.
    TraceCaptureDevice(std::string name, std::vector<MeanColour> samples, std::vector<double> timesMs,
                       CaptureCapabilities capabilities = {});

    double sampleRate() const { return sampleRate_; }
    bool timed() const { return !timesMs_.empty(); }
    std::size_t sampleCount() const { return samples_.size(); }

    bool openInput(std::string& error) override;

protected:
    bool rewind(FrameSize size, std::string& error) override;
    bool advance(const DropReporter& dropped) override;
    SampleBuffer currentFrame() override;

private:
    std::filesystem::path file_;
    double sampleRate_;
    std::vector<MeanColour> samples_;
    std::vector<double> timesMs_; // empty: samples at sampleRate_
    bool loaded_ = false;
    double secondsOf(std::size_t index) const;
    std::size_t next_ = 0;
    std::size_t current_ = 0;
    FrameSlotFilter slots_;
};

} // namespace lumitra
