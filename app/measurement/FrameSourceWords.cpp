#include "app/measurement/FrameSourceWords.h"

namespace lumitra::app {

std::string standInWords(const capture::FrameSource& source)
{
    switch (source.kind) {
    case capture::FrameSource::Kind::MachineCamera: return {};
    case capture::FrameSource::Kind::Recording: return "recording " + source.recording.filename().string();
    case capture::FrameSource::Kind::Sample:
        return source.forLackOfCamera ? "the sample recording (no camera)" : "the sample recording";
    }
    return {};
}

std::string refusalWords(const capture::FrameSource& source)
{
    if (!source.refused)
        return {};
    const capture::FrameSource::Refusal& refused = *source.refused;
    std::string words = refused.chosen == capture::ChosenCamera::Kind::Recording ? "The recording " : "The camera ";
    words += refused.name + " cannot be used: " + refused.reason + ".";
    words += source.kind == capture::FrameSource::Kind::MachineCamera ? " Lumitra measures with this computer's camera instead."
                                                                     : " Lumitra measures the sample recording instead.";
    return words;
}

} // namespace lumitra::app
