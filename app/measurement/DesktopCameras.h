#pragma once

#include "capture/FrameSource.h"
#include "capture/VideoProcessing.h"

#include <memory>

namespace lumitra::lifecycle {
class AppContext;
} // namespace lumitra::lifecycle

namespace lumitra::app {

// The frame sources of this desktop: the machine's cameras through Qt
// Multimedia, recordings through FFmpeg. The one place the app makes them.
capture::CameraOpeners desktopCameraOpeners(bool externalLight);

// The camera of a measurement for the context's choice, with its source.
std::unique_ptr<capture::VideoProcessing> openChosenCamera(lifecycle::AppContext& context);

} // namespace lumitra::app
