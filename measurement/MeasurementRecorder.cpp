#include "measurement/MeasurementRecorder.h"

#include <memory>
#include <vector>

namespace lumitra::measurement {

MeasurementObserver recordingObserver(MeasurementRecorder& recorder)
{
    // The sides in the order they finished in this run.
    auto finishedSides = std::make_shared<std::vector<MeasuredSide>>();
    return [&recorder, finishedSides](const MeasurementEvent& event) {
        if (const auto* finished = std::get_if<measurement_event::SideFinished>(&event)) {
            finishedSides->push_back(finished->side);
            return;
        }
        const auto* ended = std::get_if<measurement_event::MeasurementEnded>(&event);
        if (!ended)
            return;
        const std::vector<MeasuredSide> sides = std::move(*finishedSides);
        finishedSides->clear();
        // A value is the user's own only once it is stored: a side that
        // finished in a run that stored nothing leaves the health store and
        // the last values as they were.
        if (!isStored(ended->reason))
            return;
        recorder.saveHeartrate(ended->heartrate, ended->spo2, ended->spo2Calibrated, ended->at, LabelFlags{},
                               ended->quality ? std::optional(ended->quality->grade) : std::nullopt,
                               ended->detail.get());
        for (const MeasuredSide side : sides) {
            if (side == MeasuredSide::Heartrate && ended->heartrate > 0)
                recorder.writeHeartrateToHealth(ended->heartrate, ended->at);
            else if (side == MeasuredSide::Spo2 && ended->spo2 > 0)
                recorder.writeSpo2ToHealth(ended->spo2, ended->at);
        }
        if (ended->heartrate > 0)
            recorder.setLastHeartrate(static_cast<float>(ended->heartrate));
        if (ended->spo2 > 0)
            recorder.setLastSpo2(static_cast<float>(ended->spo2));
        recorder.recordSignificantEvent();
    };
}

} // namespace lumitra::measurement
