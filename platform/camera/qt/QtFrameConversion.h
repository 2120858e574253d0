#pragma once

#include "platform/camera/CaptureTypes.h"
#include "platform/media/PixelBuffer.h"

#include <QVideoFrame>

namespace lumitra::platform::camera {

// A Qt video frame as 32-bit BGRA of `size`, scaled to fill it; false when
// the frame holds no picture.
bool convertToBgra(const QVideoFrame& frame, media::FrameSize size, media::BgraImage& image);

} // namespace lumitra::platform::camera
