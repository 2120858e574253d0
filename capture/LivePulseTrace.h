#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace lumitra::capture {

struct TracePoint {
    float x = 0;
    float y = 0;
};

// How the live pulse trace is stroked.
struct TraceStyle {
    static constexpr float kLineWidth = 2.0f;
    static constexpr float kRed = 252.0f / 255.0f;
    static constexpr float kGreen = 61.0f / 255.0f;
    static constexpr float kBlue = 57.0f / 255.0f;
    static constexpr float kAlpha = 1.0f;
};

// The polyline of the live pulse trace in a view `viewHeight` points high
// (y grows downward): value i at x = 3 i; the greatest value 5 points below
// the top, the least at (height - 10) + 5. Empty, so nothing is drawn, with
// fewer than 10 values or when all values are equal.
std::vector<TracePoint> pulseTracePoints(std::span<const int> values, double viewHeight);

// The same trace drawn as the pulse wave a user knows: from the unrounded
// levels, the slow drift of the light taken out (a one-second mean) and
// turned over, so that each beat's rise of blood rises on the screen;
// lightly smoothed and scaled to the view like pulseTracePoints(). Empty
// with fewer than 10 values or a flat trace.
std::vector<TracePoint> pulseWavePoints(std::span<const float> levels, double viewHeight);

// The live pulse trace's model: the newest 90 pulse values, oldest first.
// The Qt widget on the measurement screen strokes pulseTracePoints() of it
// whenever updateChart() asks for a redraw.
class LivePulseTrace {
public:
    static constexpr std::size_t kCapacity = 90;
    static constexpr std::size_t kLeastValuesDrawn = 10;
    static constexpr float kHorizontalStep = 3.0f;
    static constexpr int kVerticalMargin = 10;

    LivePulseTrace() { data_.reserve(kCapacity); }

    // Drops the oldest value when 90 are held, then appends the value
    // truncated toward zero.
    void addDataPoint(float value);
    // Marks the view for redrawing.
    void updateChart();
    void reset();

    // Least and greatest held value; 0 when empty.
    int minData() const;
    int maxData() const;

    const std::vector<int>& data() const { return data_; }
    std::vector<TracePoint> tracePoints(double viewHeight) const { return pulseTracePoints(data_, viewHeight); }
    // The held values before truncation, oldest first.
    const std::vector<float>& levels() const { return levels_; }
    std::vector<TracePoint> wavePoints(double viewHeight) const { return pulseWavePoints(levels_, viewHeight); }

    // Called by updateChart(); the widget schedules its repaint here.
    void setNeedsDisplayHandler(std::function<void()> handler) { needsDisplay_ = std::move(handler); }

private:
    std::vector<int> data_;
    std::vector<float> levels_;
    std::function<void()> needsDisplay_;
};

} // namespace lumitra::capture
