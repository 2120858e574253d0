#pragma once

#include "processing/BeatTimer.h"
#include "processing/QualityGrade.h"

#include <optional>
#include <vector>

namespace lumitra::processing {

// Collects what a measurement's frames show about its result, to grade it
// when the result is final: the beats the beat timer finds in the frames
// that went into the result, how regular they are, whether the spectral rate
// is the rate they were counted at, how large the pulse is against the
// light's level, whether the finger moved, and whether the pulse's colour
// sat at the top or bottom of its range.
class QualityMeter {
public:
    explicit QualityMeter(QualitySettings settings = {}) : settings_(settings) {}

    void reset();
    // Frames in order of time, as the beat timer takes them.
    void addFrame(double seconds, float red, float green, float blue);
    // The finger moved at this time.
    void noteMovement(double seconds);

    // The evidence over the frames in [from, to); `heartrate` is the
    // spectral rate of the result, none when the heart rate was not measured.
    QualityEvidence evidence(std::optional<double> heartrate, double fromSeconds, double toSeconds) const;
    ResultQuality grade(std::optional<double> heartrate, double fromSeconds, double toSeconds) const;

    const QualitySettings& settings() const { return settings_; }

    // Mean colour levels at or beyond these are taken as clipped: nearly
    // every pixel of the frame is at the end of its range.
    static constexpr float kClippedHigh = 254.0f;
    static constexpr float kClippedLow = 1.0f;

private:
    QualitySettings settings_;
    BeatTimer beatTimer_;
    std::vector<double> movements_;
};

} // namespace lumitra::processing
