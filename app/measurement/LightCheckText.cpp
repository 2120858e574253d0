/*
 * Maps the light verdict and the reasons a preview cannot start to short translated lines for the
 * camera panel.
 */
#include "app/measurement/LightCheckText.h"
#include "app/shared/Translated.h"

namespace lumitra::app {

QString lightCheckText(const capture::LightVerdict& verdict)
{
    // No problem means good light, and the dereference below relies on this return.
    if (!verdict.problem)
        return _q("Light: good");
    switch (*verdict.problem) {
    case capture::LightProblem::Dark: return _q("Too dark: a lamp or torch behind the finger");
    case capture::LightProblem::NotRed: return _q("Not red: cover the whole lens");
    case capture::LightProblem::Uneven: return _q("Uneven: centre your fingertip");
    case capture::LightProblem::Clipped: return _q("Too bright: move the light back");
    }
    // The switch has no default, so compilers can warn when a new problem lacks its text; an
    // unknown value gives an empty line.
    return {};
}

QString previewProblemText(capture::CameraStartProblem problem)
{
    switch (problem) {
    case capture::CameraStartProblem::None: return {};
    case capture::CameraStartProblem::NoCamera: return _q("No camera found");
    case capture::CameraStartProblem::NoTorch: return _q("No light: start with --external-light");
    case capture::CameraStartProblem::CannotOpen: return _q("The camera cannot be opened");
    }
    return {};
}

} // namespace lumitra::app
