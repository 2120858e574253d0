#pragma once

#include <cstdint>
#include <limits>

namespace lumitra::platform::camera {

// Keeps 15 frames a second out of a faster source: of all frames whose
// presentation time falls into one 1/15 s slot, only the first is kept; a
// frame in the same or an earlier slot than the last kept one is dropped.
class FrameSlotFilter {
public:
    bool admit(std::int64_t slot)
    {
        if (slot <= lastSlot_)
            return false;
        lastSlot_ = slot;
        return true;
    }
    void reset() { lastSlot_ = std::numeric_limits<std::int64_t>::min(); }

private:
    std::int64_t lastSlot_ = std::numeric_limits<std::int64_t>::min();
};

} // namespace lumitra::platform::camera
