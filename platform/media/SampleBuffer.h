#pragma once

#include "platform/queue/MainQueue.h"
#include "platform/media/PixelBuffer.h"

#include <memory>
#include <optional>

namespace lumitra::platform::media {

// The mean colour of a frame, already reduced by its source.
struct MeanColour {
    float red = 0;
    float green = 0;
    float blue = 0;
};

// One frame as a camera source hands it over: its pixels (none for a dropped
// frame or a trace sample), its presentation time in the source, and, for
// sources that carry colour levels rather than pixels (the trace device),
// the frame's mean colour.
struct SampleBuffer {
    std::shared_ptr<PixelBuffer> pixels;
    queue::MainQueue::Duration presentationTime{0};
    std::optional<MeanColour> meanColour;

    PixelBuffer* imageBuffer() const { return pixels.get(); }
};

} // namespace lumitra::platform::media
