/*
 * Turns the verdict of a pulse check into translated words, in a short and a long form. The two
 * functions are separate switches over the same enumerators and share no state. Collecting gives
 * an empty string, not null, so a caller can print the result or test its length directly.
 */
#include "cli/SignalAdviceWords.h"
#include "platform/foundation/Translation.h"

namespace lumitra::cli {

const char* signalAdviceShort(processing::PulseCheck check)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when PulseCheck grows; signalAdviceText needs the same new case.
    switch (check) {
    case processing::PulseCheck::Collecting: return "";
    case processing::PulseCheck::Pulse: return _("pulse found");
    case processing::PulseCheck::Dark: return _("too dark");
    case processing::PulseCheck::Clipped: return _("too bright");
    case processing::PulseCheck::NoFinger: return _("no finger");
    case processing::PulseCheck::NoPulse: return _("no pulse");
    case processing::PulseCheck::Moved: return _("moving");
    }
    // Reached only by a value outside the enumerators above; without it the function would run off
    // its end.
    return "";
}

const char* signalAdviceText(processing::PulseCheck check)
{
    switch (check) {
    case processing::PulseCheck::Collecting: return "";
    case processing::PulseCheck::Pulse: return _("Pulse found: hold still until both values are final");
    case processing::PulseCheck::Dark:
        return _("Too dark: switch the light on; on a computer without a torch, hold a lamp right behind your "
               "fingertip");
    case processing::PulseCheck::Clipped: return _("Too bright: cover the light fully with your fingertip and press more lightly");
    case processing::PulseCheck::NoFinger: return _("No finger on the lens: cover the camera and its light with your fingertip");
    case processing::PulseCheck::NoPulse: return _("No pulse found: rest your fingertip lightly on the lens and keep it still");
    case processing::PulseCheck::Moved: return _("Moving: hold your finger still on the lens");
    }
    return "";
}

} // namespace lumitra::cli
