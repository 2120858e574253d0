#pragma once

#include "capture/LightCheck.h"
#include "capture/MeasurementCamera.h"

#include <QString>

#include <optional>

namespace lumitra::app {

// The preview's line about the light through the fingertip: "Light: good",
// or what is wrong and what to do, short enough for the camera panel.
QString lightCheckText(const capture::LightVerdict& verdict);

// Why the preview cannot film, for the same line.
QString previewProblemText(capture::CameraStartProblem problem);

} // namespace lumitra::app
