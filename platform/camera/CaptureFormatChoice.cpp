/*
 * Picks a capture format in one pass, keeping the best index so far and comparing first by rank,
 * then by area.
 */
#include "platform/camera/CaptureFormatChoice.h"

namespace lumitra::platform::camera {

std::optional<std::size_t> chooseCaptureFormat(const std::vector<CaptureFormatOption>& options, media::FrameSize target)
{
    std::optional<std::size_t> best;
    // Widened before multiplying, so large sizes do not overflow int.
    const auto area = [&](std::size_t i) { return static_cast<long long>(options[i].width) * options[i].height; };
    const auto covers = [&](std::size_t i) { return options[i].width >= target.width && options[i].height >= target.height; };
    const auto fastEnough = [&](std::size_t i) { return options[i].maxFrameRate >= 15.0f; };
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (!best) {
            best = i;
            continue;
        }
        const std::size_t b = *best;
        // Covering outweighs speed: for a 192 x 144 target, 320 x 240 at 10 frames a second ranks
        // 2, 160 x 120 at 30 ranks 1. Equal rank and area keep the earlier option.
        const auto rank = [&](std::size_t k) { return (covers(k) ? 2 : 0) + (fastEnough(k) ? 1 : 0); };
        if (rank(i) != rank(b)) {
            if (rank(i) > rank(b))
                best = i;
            continue;
        }
        // Same rank: the smallest covering format, or the largest of those
        // too small.
        if (covers(i) ? area(i) < area(b) : area(i) > area(b))
            best = i;
    }
    return best;
}

} // namespace lumitra::platform::camera
