#pragma once

namespace lumitra::platform::ui {

// The stretch of values a gauge's dial shows, with its divisions.
struct GaugeScale {
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float divisions = 1.0f;

    bool operator==(const GaugeScale&) const = default;
};

// The dial that shows `value`: `usual` when it holds it (or for no value,
// 0 or less), else `usual` moved by whole widths of itself until it does,
// so that the needle points at the value rather than resting at an end.
// Never below 0 nor, given a `ceiling`, above it.
GaugeScale scaleShowing(float value, const GaugeScale& usual, float ceiling = 0.0f);

} // namespace lumitra::platform::ui
