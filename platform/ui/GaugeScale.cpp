/*
 * Moves or stretches a gauge's usual dial when a value falls outside it. Both functions work on a
 * copy and return the usual scale unchanged for values of 0 or less.
 */
#include "platform/ui/GaugeScale.h"

#include <algorithm>
#include <cmath>

namespace lumitra::platform::ui {

GaugeScale scaleShowing(float value, const GaugeScale& usual, float ceiling)
{
    const float width = usual.maxValue - usual.minValue;
    if (value <= 0.0f || width <= 0.0f || (value >= usual.minValue && value <= usual.maxValue))
        return usual;
    // With a usual dial of 40 to 60, a value of 75 gives ceil(15 / 20) = 1 and so 60 to 80.
    const float shifts = value > usual.maxValue ? std::ceil((value - usual.maxValue) / width)
                                                : -std::ceil((usual.minValue - value) / width);
    GaugeScale moved = usual;
    moved.minValue = usual.minValue + shifts * width;
    moved.maxValue = usual.maxValue + shifts * width;
    if (moved.minValue < 0.0f) {
        moved.maxValue -= moved.minValue;
        moved.minValue = 0.0f;
    }
    // Shifts both ends, which keeps the width: a ceiling of 70 turns 60 to 80 into 50 to 70.
    if (ceiling > 0.0f && moved.maxValue > ceiling) {
        moved.minValue -= moved.maxValue - ceiling;
        moved.maxValue = ceiling;
    }
    return moved;
}

GaugeScale scaleReaching(float value, const GaugeScale& usual, float step, float reach)
{
    // Unlike in scaleShowing, a value exactly on an end does not count as inside.
    if (value <= 0.0f || step <= 0.0f || (value > usual.minValue && value < usual.maxValue))
        return usual;
    // A fifth of a step between the needle and the end of the dial.
    const float room = step / 5.0f;
    GaugeScale stretched = usual;
    // With a step of 10, 83 gives an end of 90, but 89 gives 100 because 90 would leave too little
    // room.
    if (value >= usual.maxValue)
        stretched.maxValue = std::max(reach, std::ceil((value + room) / step) * step);
    else
        stretched.minValue = std::max(0.0f, std::floor((value - room) / step) * step);
    stretched.divisions = std::round((stretched.maxValue - stretched.minValue) / step);
    return stretched;
}

} // namespace lumitra::platform::ui
