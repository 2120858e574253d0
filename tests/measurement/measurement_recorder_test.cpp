/*
 * Checks when the observer made by recordingObserver passes results on to the recorder. A
 * SideFinished event alone writes nothing; the MeasurementEnded event decides whether there is a
 * record, and the health writes follow from that. The tests play the events by hand into a
 * FakeRecorder, which lists what it was given. The second test sends two runs through one
 * observer, because it holds finished sides between events.
 */
#include "measurement/MeasurementRecorder.h"
#include "testing/MeasurementFakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumitra::measurement {
namespace {

using testing::FakeRecorder;
using HealthWrite = FakeRecorder::HealthWrite;

// Fields not set here keep their defaults, so a test states just the reason, the two values and
// the date.
measurement_event::MeasurementEnded endOf(MeasurementEnd reason, double heartrate, double spo2,
                                          std::chrono::system_clock::time_point at)
{
    measurement_event::MeasurementEnded ended;
    ended.reason = reason;
    ended.heartrate = heartrate;
    ended.spo2 = spo2;
    ended.at = at;
    return ended;
}

// The health store holds what the history holds, with the record's date: a
// side that finished in a run that then stored nothing is not the user's
// reading.
TEST(RecordingObserverTest, TheHealthStoreGetsOnlyAStoredRecord)
{
    // A fixed time, so the dates of the record and of the health writes can be compared for
    // equality.
    const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1710945000));
    struct Case {
        const char* name;
        std::vector<MeasuredSide> finished; // in order
        MeasurementEnd end;
        double heartrate, spo2; // as the end carries them
        std::vector<HealthWrite> health;
    };
    // The first two rows differ only in the order the sides finish, and the health writes must
    // follow that order. In the last three rows SpO2 had finished with 97, but the run ended
    // without a record, so nothing may be written.
    const std::vector<Case> cases = {
        {"finished, heart rate first",
         {MeasuredSide::Heartrate, MeasuredSide::Spo2},
         MeasurementEnd::Finished,
         72,
         97,
         {{MeasuredSide::Heartrate, 72, at}, {MeasuredSide::Spo2, 97, at}}},
        {"finished, SpO2 first",
         {MeasuredSide::Spo2, MeasuredSide::Heartrate},
         MeasurementEnd::Finished,
         72,
         97,
         {{MeasuredSide::Spo2, 97, at}, {MeasuredSide::Heartrate, 72, at}}},
        {"SpO2 unmeasurable: the heart rate alone",
         {MeasuredSide::Heartrate},
         MeasurementEnd::Spo2Unmeasurable,
         72,
         0,
         {{MeasuredSide::Heartrate, 72, at}}},
        {"stopped after SpO2 finished", {MeasuredSide::Spo2}, MeasurementEnd::Stopped, 0, 97, {}},
        {"no pulse after SpO2 finished", {MeasuredSide::Spo2}, MeasurementEnd::NoPulse, 0, 97, {}},
        {"the recording ran out", {MeasuredSide::Spo2}, MeasurementEnd::SourceEnded, 0, 97, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRecorder recorder;
        const auto observer = recordingObserver(recorder);
        for (const MeasuredSide side : c.finished)
            observer(measurement_event::SideFinished{
                side, static_cast<float>(side == MeasuredSide::Heartrate ? c.heartrate : c.spo2)});
        EXPECT_TRUE(recorder.healthWrites.empty()); // nothing before the end
        observer(endOf(c.end, c.heartrate, c.spo2, at));

        EXPECT_EQ(recorder.healthWrites, c.health);
        // The record and the health writes go together: a case with no expected write expects no
        // record either.
        ASSERT_EQ(recorder.records.size(), c.health.empty() ? 0u : 1u);
        for (const auto& write : recorder.healthWrites) {
            const auto& record = recorder.records[0];
            // The value written must be the record's own for that side, for example 72 for the
            // heart rate and 97 for SpO2.
            EXPECT_EQ(write.value, write.side == MeasuredSide::Heartrate ? record.heartrate : record.spo2);
            EXPECT_EQ(write.date, record.date);
        }
    }
}

// A run that stored nothing leaves nothing behind for the next one.
TEST(RecordingObserverTest, AnUnstoredRunDoesNotReachTheNextOne)
{
    FakeRecorder recorder;
    const auto observer = recordingObserver(recorder);
    // The first run finishes SpO2 with 97 and is stopped. The second stores a heart rate of 70
    // alone, so a 97 left in the observer would show up as an extra health write or as a last SpO2
    // value.
    observer(measurement_event::SideFinished{MeasuredSide::Spo2, 97});
    observer(endOf(MeasurementEnd::Stopped, 0, 97, {}));
    observer(measurement_event::SideFinished{MeasuredSide::Heartrate, 70});
    observer(endOf(MeasurementEnd::Spo2TooLate, 70, 0, {}));

    EXPECT_EQ(recorder.healthWrites, (std::vector<HealthWrite>{{MeasuredSide::Heartrate, 70, {}}}));
    EXPECT_TRUE(recorder.lastSpo2.empty());
}

} // namespace
} // namespace lumitra::measurement
