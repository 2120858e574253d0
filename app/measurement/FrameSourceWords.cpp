/*
 * Puts a frame source into translated words: what stands in for the machine's camera, and why the
 * user's choice was refused. Both functions only read the source and return an empty string when
 * there is nothing to tell.
 */
#include "app/measurement/FrameSourceWords.h"
#include "platform/foundation/Translation.h"

namespace lumitra::app {

std::string standInWords(const capture::FrameSource& source)
{
    switch (source.kind) {
    case capture::FrameSource::Kind::MachineCamera: return {};
    case capture::FrameSource::Kind::Recording: return withValues(_("recording %1"), {source.recording.filename().string()});
    case capture::FrameSource::Kind::Sample:
        return source.forLackOfCamera ? _("the sample recording (no camera)") : _("the sample recording");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::string refusalWords(const capture::FrameSource& source)
{
    if (!source.refused)
        return {};
    const capture::FrameSource::Refusal& refused = *source.refused;
    // The sentence follows what was chosen, the one added below what films now. The two can
    // differ: a refused recording may end with the computer's camera.
    std::string words = withValues(refused.chosen == capture::ChosenCamera::Kind::Recording ? _("The recording %1 cannot be used: %2.")
                                                                                            : _("The camera %1 cannot be used: %2."),
                                   {refused.name, refused.reason});
    words += source.kind == capture::FrameSource::Kind::MachineCamera ? _(" Lumitra measures with this computer's camera instead.")
                                                                     : _(" Lumitra measures the sample recording instead.");
    return words;
}

} // namespace lumitra::app
