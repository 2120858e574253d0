#include "platform/ui/GaugeScale.h"

#include <cmath>

namespace lumitra::platform::ui {

GaugeScale scaleShowing(float value, const GaugeScale& usual, float ceiling)
{
    const float width = usual.maxValue - usual.minValue;
    if (value <= 0.0f || width <= 0.0f || (value >= usual.minValue && value <= usual.maxValue))
        return usual;
    const float shifts = value > usual.maxValue ? std::ceil((value - usual.maxValue) / width)
                                                : -std::ceil((usual.minValue - value) / width);
    GaugeScale moved = usual;
    moved.minValue = usual.minValue + shifts * width;
    moved.maxValue = usual.maxValue + shifts * width;
    if (moved.minValue < 0.0f) {
        moved.maxValue -= moved.minValue;
        moved.minValue = 0.0f;
    }
    if (ceiling > 0.0f && moved.maxValue > ceiling) {
        moved.minValue -= moved.maxValue - ceiling;
        moved.maxValue = ceiling;
    }
    return moved;
}

} // namespace lumitra::platform::ui
