#pragma once

namespace lumitra {

// Receives each frame's red, green and blue levels and its pulse value, on
// the main queue, once per handled frame.
class VideoDelegate {
public:
    virtual ~VideoDelegate() = default;
    virtual void updateMeasurementsWithRed(float red, float green, float blue, float hr) = 0;
    // The frames came from a recording and it has ended.
    virtual void videoEnded() {}
};

} // namespace lumitra
