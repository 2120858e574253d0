#pragma once

namespace lumitra::processing {

// What the newest frames say about the finger on the lens.
enum class PulseCheck {
    Collecting, // not enough frames yet to tell
    Pulse,      // a steady pulse
    Dark,       // too little light, or the lens not covered by a lit finger
    Clipped,    // every channel flat or saturated, or all at the top together: a bare light
    NoFinger,   // lit but colourless (a grey scene): blood tints a fingertip
    NoPulse,    // light and a finger, but no regular beat
    Moved,      // the level jumped: the finger moved
};

// A short name for logs and reports; the words for the user are the
// screen's and the command line's own.
inline const char* pulseCheckName(PulseCheck check)
{
    switch (check) {
    case PulseCheck::Collecting: return "collecting";
    case PulseCheck::Pulse: return "pulse";
    case PulseCheck::Dark: return "dark";
    case PulseCheck::Clipped: return "clipped";
    case PulseCheck::NoFinger: return "no finger";
    case PulseCheck::NoPulse: return "no pulse";
    case PulseCheck::Moved: return "moved";
    }
    return "";
}

} // namespace lumitra::processing
