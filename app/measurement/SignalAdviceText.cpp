/*
 * Looks up the translated words for what a measurement reports, without keeping any state: a
 * finger check or a withheld reason gives a pair of texts, the end of a measurement gives one text
 * or null.
 */
#include "app/measurement/SignalAdviceText.h"
#include "platform/foundation/Translation.h"

namespace lumitra::app {

SignalAdviceText signalAdviceText(processing::PulseCheck check)
{
    // There is no default, so a compiler that checks switches over enums can point out a
    // PulseCheck value added without its words.
    switch (check) {
    case processing::PulseCheck::Collecting: return {_("Analyzing - hold steady ..."), _("Cover the camera with your fingertip, a light behind it...")};
    case processing::PulseCheck::Pulse: return {_("Pulse found - hold steady ..."), _("Keep your fingertip still until both values are final")};
    case processing::PulseCheck::Dark:
        return {_("Too dark"), _("Switch the light on. Without a torch, hold a lamp right behind your fingertip")};
    case processing::PulseCheck::Clipped: return {_("Too bright"), _("Cover the light fully with your fingertip and press more lightly")};
    case processing::PulseCheck::NoFinger: return {_("No finger on the lens"), _("Cover the camera and its light with your fingertip")};
    case processing::PulseCheck::NoPulse: return {_("No pulse found"), _("Rest your fingertip lightly on the lens and keep it still")};
    case processing::PulseCheck::Moved: return {_("Moving"), _("Hold your finger still on the lens")};
    }
    return {"", ""};
}

// Only the two ends that give up on SpO2 but keep the heart rate have a text. For every other end
// the result is null, so a caller tests it before showing it.
const char* spo2GivenUpText(measurement::MeasurementEnd end)
{
    switch (end) {
    case measurement::MeasurementEnd::Spo2Unmeasurable: return _("SpO2 cannot be measured with this light; heart rate saved");
    case measurement::MeasurementEnd::Spo2TooLate: return _("SpO2 could not be measured in time; heart rate saved");
    default: return nullptr;
    }
}

Spo2WithheldText spo2WithheldText(processing::Spo2Withheld reason)
{
    switch (reason) {
    case processing::Spo2Withheld::NeedsCalibration:
        return {_("SpO2 needs calibration"), _("SpO2 needs a calibration on this camera: Options \u203a Calibrate SpO2")};
    }
    return {"", ""};
}

} // namespace lumitra::app
