#include "app/measurement/LightCheckText.h"

namespace lumitra::app {

QString lightCheckText(const capture::LightVerdict& verdict)
{
    if (!verdict.problem)
        return QStringLiteral("Light: good");
    switch (*verdict.problem) {
    case capture::LightProblem::Dark: return QStringLiteral("Too dark: a lamp or torch behind the finger");
    case capture::LightProblem::NotRed: return QStringLiteral("Not red: cover the whole lens");
    case capture::LightProblem::Uneven: return QStringLiteral("Uneven: centre your fingertip");
    case capture::LightProblem::Clipped: return QStringLiteral("Too bright: move the light back");
    }
    return {};
}

QString previewProblemText(capture::CameraStartProblem problem)
{
    switch (problem) {
    case capture::CameraStartProblem::None: return {};
    case capture::CameraStartProblem::NoCamera: return QStringLiteral("No camera found");
    case capture::CameraStartProblem::NoTorch: return QStringLiteral("No light: start with --external-light");
    case capture::CameraStartProblem::CannotOpen: return QStringLiteral("The camera cannot be opened");
    }
    return {};
}

} // namespace lumitra::app
