#include "app/measurement/SignalAdviceText.h"

namespace lumitra {

SignalAdviceText signalAdviceText(PulseCheck check)
{
    switch (check) {
    case PulseCheck::Collecting: return {"Analyzing - hold steady ...", "Cover flash and camera lens with finger..."};
    case PulseCheck::Pulse: return {"Pulse found - hold steady ...", "Keep your fingertip still until both values are final"};
    case PulseCheck::Dark:
        return {"Too dark", "Switch the light on. Without a torch, hold a lamp right behind your fingertip"};
    case PulseCheck::Clipped: return {"Too bright", "Cover the light fully with your fingertip and press more lightly"};
    case PulseCheck::NoFinger: return {"No finger on the lens", "Cover the camera and its light with your fingertip"};
    case PulseCheck::NoPulse: return {"No pulse found", "Rest your fingertip lightly on the lens and keep it still"};
    case PulseCheck::Moved: return {"Moving", "Hold your finger still on the lens"};
    }
    return {"", ""};
}

const char* spo2GivenUpText(MeasurementEnd end)
{
    switch (end) {
    case MeasurementEnd::Spo2Unmeasurable: return "SpO2 cannot be measured with this light; heart rate saved";
    case MeasurementEnd::Spo2TooLate: return "SpO2 could not be measured in time; heart rate saved";
    default: return nullptr;
    }
}

} // namespace lumitra
