#include "measurement/MeasurementRecorder.h"

namespace lumitra {

MeasurementObserver recordingObserver(MeasurementRecorder& recorder)
{
    return [&recorder](const MeasurementEvent& event) {
        if (const auto* finished = std::get_if<measurement_event::SideFinished>(&event)) {
            if (finished->side == MeasuredSide::Heartrate) {
                recorder.setLastHeartrate(finished->value);
                recorder.writeHeartrateToHealth(static_cast<double>(finished->value));
            } else {
                recorder.setLastSpo2(finished->value);
                recorder.writeSpo2ToHealth(static_cast<double>(finished->value));
            }
        } else if (const auto* ended = std::get_if<measurement_event::MeasurementEnded>(&event)) {
            if (!isStored(ended->reason))
                return;
            recorder.saveHeartrate(ended->heartrate, ended->spo2, ended->at, LabelFlags{},
                                   ended->quality ? std::optional(ended->quality->grade) : std::nullopt,
                                   ended->detail.get());
            recorder.recordSignificantEvent();
        }
    };
}

} // namespace lumitra
