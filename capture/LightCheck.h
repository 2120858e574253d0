#pragma once

#include "platform/media/PixelBuffer.h"

#include <array>
#include <optional>

namespace lumitra::capture {

// What is wrong with the light through a fingertip in one frame, in the
// order a user would fix it.
enum class LightProblem {
    Dark,    // too little light comes through: no lamp or torch behind the finger
    NotRed,  // the picture is not the deep red of light through a finger: the lens is not covered
    Uneven,  // part of the picture is much darker: the finger covers only part of the lens
    Clipped, // much of the red is at the sensor's limit: the pulse is flattened away
};
inline constexpr std::size_t kLightProblemCount = 4;

// The light of one frame: means of every sampled pixel (0..255), the
// dimmest of the 4 x 4 cells' red against the brightest one's, and the
// share of samples whose red is at the sensor's limit.
struct LightReading {
    double red = 0, green = 0, blue = 0;
    double dimmestCellShare = 0;
    double clippedShare = 0;
};

struct LightVerdict {
    LightReading reading;
    // The first problem; none: the light will do.
    std::optional<LightProblem> problem;
    bool good() const { return !problem; }
};

// Whether a frame shows a fingertip lit well enough to measure: bright,
// red, even across the picture, and not clipped. The limits are physical
// rather than fitted: light through a finger keeps little but red, a lens
// half covered leaves part of the picture at the room's light, and a
// saturated pixel carries no pulse.
class LightCheck {
public:
    static constexpr double kLeastRed = 80.0;            // mean red level
    static constexpr double kLeastRedShare = 0.55;       // red / (red + green + blue)
    static constexpr double kLeastDimmestCellShare = 0.5; // dimmest cell's red / brightest cell's
    static constexpr double kMostClippedShare = 0.1;     // samples at the limit
    static constexpr int kClippedLevel = 254;

    // None when the frame cannot be read or is smaller than 4 x 4 pixels.
    static std::optional<LightVerdict> ofFrame(platform::media::PixelBuffer& frame);
    static std::optional<LightProblem> problemOf(const LightReading& reading);
};

// The light check over a run of frames: how many came, how many were good,
// and how often each problem was the one seen.
class LightCheckTally {
public:
    void add(const LightVerdict& verdict);
    // A frame that could not be read.
    void addUnreadable() { ++frames_; }

    int frames() const { return frames_; }
    int goodFrames() const { return good_; }
    int timesSeen(LightProblem problem) const { return seen_[static_cast<std::size_t>(problem)]; }
    // The problem of most frames; none when no frame had one.
    std::optional<LightProblem> commonestProblem() const;
    // The newest frame's verdict.
    const std::optional<LightVerdict>& latest() const { return latest_; }

    // Good when at least this share of the frames was.
    static constexpr double kLeastGoodShare = 0.8;
    bool mostlyGood() const { return frames_ > 0 && good_ >= kLeastGoodShare * frames_; }

private:
    int frames_ = 0;
    int good_ = 0;
    std::array<int, kLightProblemCount> seen_{};
    std::optional<LightVerdict> latest_;
};

} // namespace lumitra::capture
