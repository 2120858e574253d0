/*
 * Turns the tail of the colour traces into a saturation percentage. For each colour the window is
 * reduced to a Swing, and the red swing relative to its level is divided by that of another
 * colour; percentFromRatio() makes the result a percentage. A setting chooses between the two
 * computations at each call, and no state is carried from one estimate to the next. Zero stands
 * for an invalid result in both.
 */
#include "processing/Spo2Processing.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/TextSink.h"
#include "processing/VectorUtils.h"
#include "tuning/TuningSettings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <vector>

namespace lumitra::processing {
namespace {

struct Swing {
    float ac = 0.0f; // greatest minus least value
    float dc = 0.0f; // least value
};

// An empty window gives zero for both fields, which the "greater than 0" tests in the algorithms
// then turn into a result of 0.
template <typename T>
Swing swingOf(std::span<const T> window)
{
    if (window.empty())
        return {};
    const float least = minOf(window);
    return {maxOf(window) - least, least};
}

// (1 - ratio) * 100, the ratio formed in single precision and the rest in
// double precision.
float percentFromRatio(float ratio)
{
    // A ratio of 0.05 gives 95; a ratio above 1 gives a negative percentage, which is not cut off
    // here.
    return static_cast<float>((1.0 - static_cast<double>(ratio)) * 100.0);
}

} // namespace

// The settings are kept by reference, so the tuning row must outlive this object. The device key
// is compared once, here, and only the outcome is kept.
Spo2Processing::Spo2Processing(const tuning::Spo2Tuning& settings, std::string deviceRow)
    : oldestDeviceRow_(deviceRow == "iphone4" || deviceRow == "iphone4s"), settings_(settings)
{
}

bool Spo2Processing::isDone(std::size_t acceptedValues) const
{
    // A negative setting means the measurement is never done by count. The sign is tested before
    // the cast, which would turn a negative number into a huge one.
    const int needed = settings_.neededValidSpo2;
    return needed >= 0 && acceptedValues == static_cast<size_t>(needed);
}

float Spo2Processing::calculateSpo2(const ColourTraces& traces, platform::foundation::TextSink* label)
{
    if (settings_.ratioOfRatios.useNewAlgorithm) {
        LUMITRA_DEBUG("Using new spo2 algorithm");
        return newAlgorithm(traces, label);
    }
    LUMITRA_DEBUG("Using old spo2 algorithm");
    return oldAlgorithm(traces);
}

float Spo2Processing::oldAlgorithm(const ColourTraces& traces) const
{
    // Lengths are in samples; a shorter trace is used whole, because lastObjectsOf() takes what
    // there is.
    const size_t windowLength = oldestDeviceRow_ ? 150 : 90;
    Swing red = swingOf(lastObjectsOf(traces.red, windowLength));
    Swing blue = swingOf(lastObjectsOf(traces.blue, windowLength));

    // Small or zero swings and a zero blue level would fail the test below or blow up the ratio,
    // so fixed values replace them: a blue swing of 2 becomes 10. The red level has no substitute,
    // so a red least value of 0 still gives 0.
    if (oldestDeviceRow_) {
        if (blue.ac < 3.0f)
            blue.ac = 10.0f;
        if (red.ac == 0.0f)
            red.ac = 1.0f;
        if (blue.dc == 0.0f)
            blue.dc = 5.0f;
    }

    float spo2 = 0.0f;
    // All four must be positive, which also rules out dividing by zero. Red 2 over 200 is 0.01,
    // blue 10 over 50 is 0.2, their ratio 0.05, the result 95.
    if (blue.dc > 0.0f && blue.ac > 0.0f && red.dc > 0.0f && red.ac > 0.0f)
        spo2 = percentFromRatio((red.ac / red.dc) / (blue.ac / blue.dc));

    LUMITRA_DEBUG("spo2: %.1f, ACred: %.1f, DCred: %.1f, ACblue: %.1f, DCblue: %.1f", static_cast<double>(spo2),
                  static_cast<double>(red.ac), static_cast<double>(red.dc), static_cast<double>(blue.ac),
                  static_cast<double>(blue.dc));
    return spo2;
}

float Spo2Processing::newAlgorithm(const ColourTraces& traces, platform::foundation::TextSink* label) const
{
    const auto& spo2Settings = settings_;
    // A negative frame count is raised to 0 before the cast to an unsigned size; the windows are
    // then empty and the result is 0.
    const size_t windowLength = static_cast<size_t>(std::max(0, spo2Settings.windowFrames()));
    const auto redWindow = lastObjectsOf(traces.red, windowLength);
    const auto greenWindow = lastObjectsOf(traces.green, windowLength);
    const auto blueWindow = lastObjectsOf(traces.blue, windowLength);

    Swing red, green, blue;
    if (spo2Settings.ratioOfRatios.useTrend) {
        LUMITRA_DEBUG("Using spo2 raw values detrend");
        // The mean is left in so that the least value still stands for the level; without it the
        // values would lie around zero and the level would fail the positive tests. The temporary
        // vector lives until swingOf() has returned its Swing by value.
        const auto detrended = [](std::span<const float> window) {
            return swingOf(std::span<const double>(detrend(window, /*subtractMean=*/false)));
        };
        red = detrended(redWindow);
        green = detrended(greenWindow);
        blue = detrended(blueWindow);
    } else {
        LUMITRA_DEBUG("Not Using spo2 raw values detrend");
        red = swingOf(redWindow);
        green = swingOf(greenWindow);
        blue = swingOf(blueWindow);
    }

    float newSpo2 = 0.0f;
    if (green.dc > 0.0f && red.ac > 0.0f && red.dc > 0.0f && green.ac > 0.0f)
        newSpo2 = percentFromRatio((red.ac / red.dc) / ((green.ac - red.ac) / blue.dc));
    // Worked out for the label and the log only; the return value does not use it. Unlike
    // oldAlgorithm(), it takes the configured window and makes no substitutions.
    float oldSpo2 = 0.0f;
    if (blue.dc > 0.0f && red.ac > 0.0f && red.dc > 0.0f && blue.ac > 0.0f)
        oldSpo2 = percentFromRatio((red.ac / red.dc) / (blue.ac / blue.dc));

    // The label shows the new value as computed, before one above 100 is turned into 0 at the
    // return.
    if (label != nullptr) {
        std::array<char, 256> text{};
        std::snprintf(text.data(), text.size(),
                      "ACR=%.0f DCR=%.0f ACG=%.0f DCG=%.0f ACB=%.0f DCB=%.0f old spo2=%.1f, new spo2=%.1f",
                      static_cast<double>(red.ac), static_cast<double>(red.dc), static_cast<double>(green.ac),
                      static_cast<double>(green.dc), static_cast<double>(blue.ac), static_cast<double>(blue.dc),
                      static_cast<double>(oldSpo2), static_cast<double>(newSpo2));
        label->setText(text.data());
    }
    LUMITRA_DEBUG("newspo2: %.1f, spo2: %.1f, ACred: %.1f, DCred: %.1f, ACblue: %.1f, DCblue: %.1f",
                  static_cast<double>(newSpo2), static_cast<double>(oldSpo2), static_cast<double>(red.ac),
                  static_cast<double>(red.dc), static_cast<double>(blue.ac), static_cast<double>(blue.dc));
    return newSpo2 > 100.0f ? 0.0f : newSpo2;
}

} // namespace lumitra::processing
