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

// The dial that shows `value` with room on either side: `usual` while the
// value lies inside it (or for no value, 0 or less), else `usual`
// stretched in whole `step`s past the value, upward at least to `reach`,
// never below 0, with a division at every step. The usual dial stays as it
// is, so the needle never rests on an end stop at a value of sport.
GaugeScale scaleReaching(float value, const GaugeScale& usual, float step, float reach);

} // namespace lumitra::platform::ui
