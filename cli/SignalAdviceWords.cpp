#include "cli/SignalAdviceWords.h"

namespace lumitra::cli {

const char* signalAdviceShort(PulseCheck check)
{
    switch (check) {
    case PulseCheck::Collecting: return "";
    case PulseCheck::Pulse: return "pulse found";
    case PulseCheck::Dark: return "too dark";
    case PulseCheck::Clipped: return "too bright";
    case PulseCheck::NoFinger: return "no finger";
    case PulseCheck::NoPulse: return "no pulse";
    case PulseCheck::Moved: return "moving";
    }
    return "";
}

const char* signalAdviceText(PulseCheck check)
{
    switch (check) {
    case PulseCheck::Collecting: return "";
    case PulseCheck::Pulse: return "Pulse found: hold still until both values are final";
    case PulseCheck::Dark:
        return "Too dark: switch the light on; on a computer without a torch, hold a lamp right behind your "
               "fingertip";
    case PulseCheck::Clipped: return "Too bright: cover the light fully with your fingertip and press more lightly";
    case PulseCheck::NoFinger: return "No finger on the lens: cover the camera and its light with your fingertip";
    case PulseCheck::NoPulse: return "No pulse found: rest your fingertip lightly on the lens and keep it still";
    case PulseCheck::Moved: return "Moving: hold your finger still on the lens";
    }
    return "";
}

} // namespace lumitra::cli
