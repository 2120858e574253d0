#include "measurement/MeasurementRecorder.h"

namespace lumitra::measurement {

MeasurementObserver recordingObserver(MeasurementRecorder& recorder)
{
    return [&recorder](const MeasurementEvent& event) {
        if (const auto* finished = std::get_if<measurement_event::SideFinished>(&event)) {
            if (finished->side == MeasuredSide::Heartrate)
                recorder.writeHeartrateToHealth(static_cast<double>(finished->value));
            else
                recorder.writeSpo2ToHealth(static_cast<double>(finished->value));
        } else if (const auto* ended = std::get_if<measurement_event::MeasurementEnded>(&event)) {
            if (!isStored(ended->reason))
                return;
            recorder.saveHeartrate(ended->heartrate, ended->spo2, ended->at, LabelFlags{},
                                   ended->quality ? std::optional(ended->quality->grade) : std::nullopt,
                                   ended->detail.get());
            // The last values are those of a stored record only: a side that
            // finished in a run that stored nothing leaves them as they were.
            if (ended->heartrate > 0)
                recorder.setLastHeartrate(static_cast<float>(ended->heartrate));
            if (ended->spo2 > 0)
                recorder.setLastSpo2(static_cast<float>(ended->spo2));
            recorder.recordSignificantEvent();
        }
    };
}

} // namespace lumitra::measurement
