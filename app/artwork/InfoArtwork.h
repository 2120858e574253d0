#pragma once

#include "platform/ui/Palette.h"

#include <QImage>

namespace lumitra::app {

// The pictures of the information screens, drawn in the application's
// style: the four introduction steps, the four health-app walk-through
// steps, the two figures of the how-it-works page and the EDIT button's
// background. The info artwork tool writes them into resources/images,
// each in the colours of both schemes (the dark ones as NAME-dark.png).
namespace InfoArtwork {

// Step 0 to 3 of the introduction, square.
QImage introStep(int step, int size, const platform::ui::Palette& palette);
// Page 0 to 3 of the health-data walk-through, 2:3 portrait of this width.
QImage healthHowtoPage(int page, int width, const platform::ui::Palette& palette);
// The fingertip over the camera and its light, with the light's path.
QImage howItWorksLight(int width, const platform::ui::Palette& palette);
// A pulse trace and the rhythm found in it.
QImage howItWorksTrace(int width, const platform::ui::Palette& palette);
// A red rounded pill behind the "EDIT" title, at `scale` times 56 x 28.
QImage emailEditButton(int scale);

} // namespace InfoArtwork
} // namespace lumitra::app
