#include "measurement/MeasurementRun.h"
#include "platform/camera/SyntheticCaptureDevice.h"
#include "platform/camera/TraceCaptureDevice.h"
#include "testing/MeasurementFakes.h"
#include "testing/SettingsFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <numbers>

namespace lumitra::measurement {
namespace {

tuning::TuningSettings runSettings(int neededHeartrates = 5, int neededSpo2 = 5)
{
    return testing::makeSettings({{"rawDataSize", 128},
                                  {"skipFramesBetweenMeasurements", 5},
                                  {"minimumBpm", 40},
                                  {"TTValidPercent", 30},
                                  {"TTMaxDistance", 5},
                                  {"neededValidHeartrate", neededHeartrates}},
                                 {{"useNewAlgorithm", false},
                                  {"rawDataSize", 90},
                                  {"framesBeforeBeginning", 15},
                                  {"skipFramesBetweenMeasurements", 5},
                                  {"neededValidSpo2", neededSpo2},
                                  {"grids", {6, 7, 10, 11}}},
                                 {{"exposureMode", 2}, {"whiteBalanceMode", 2}, {"focusMode", 2}, {"flashMode", 1}});
}

// A 30 Hz trace of a clean 60 bpm pulse: the trace device thins it to 15 Hz.
std::shared_ptr<platform::camera::CaptureDevice> pulseTrace(double seconds)
{
    std::vector<platform::media::MeanColour> samples;
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
        const double wave = std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 30.0);
        samples.push_back({static_cast<float>(250.0 - 0.5 * wave), static_cast<float>(60.0 - 2.0 * wave),
                           static_cast<float>(10.0 - 3.0 * wave)});
    }
    return std::make_shared<platform::camera::TraceCaptureDevice>("pulse", samples, 30.0);
}

TEST(MeasurementRunTest, TraceRunsThroughCountdownToAStoredRecord)
{
    const auto settings = runSettings();
    // The options hold only the recorder's address, so it is declared in the test and stays alive
    // until its records have been checked.
    testing::FakeRecorder recorder;
    MeasurementRunOptions options;
    options.source = pulseTrace(60);
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    const auto report = runMeasurement(options, settings);

    EXPECT_EQ(report.outcome, MeasurementOutcome::Finished);
    // ASSERT stops the test here, because the next line dereferences the optional.
    ASSERT_TRUE(report.heartrate.finalValue.has_value());
    EXPECT_NEAR(*report.heartrate.finalValue, 60.0f, 1.5f); // bins are 0.88 bpm apart
    ASSERT_TRUE(report.spo2.finalValue.has_value());
    ASSERT_EQ(recorder.records.size(), 1u);
    // Exact equality is right here: widening a float to double loses nothing, so the stored number
    // must be the reported one.
    EXPECT_EQ(recorder.records[0].heartrate, static_cast<double>(*report.heartrate.finalValue));
    // The camera starts 0.02 s after START and the countdown ends 2 s later,
    // at the instant of frame 30, and timers run before frames: frames 1..29
    // only count, frame 30 is the first stored. Heart-rate estimates start
    // once 128 frames are stored, on counters divisible by 5.
    EXPECT_EQ(report.framesDelivered - report.framesStored, 29);
    ASSERT_FALSE(report.heartrate.accepted.empty());
    // The counter includes the 29 countdown frames, so the window is first full at 157. With the
    // step of 5 the earliest estimate can come at frame 160.
    EXPECT_GE(report.heartrate.accepted.front().frame, 29 + 128);
    for (const auto& accepted : report.heartrate.accepted)
        EXPECT_EQ(accepted.frame % 5, 0);
    // Frame n arrives n/15 s after the camera starts, so a run that ends on frame 300 lasts 0.02 +
    // 20 = 20.02 s. The end time must be that of the last delivered frame.
    EXPECT_NEAR(report.seconds, 0.02 + static_cast<double>(report.framesDelivered) / 15.0, 1e-5);
}

// A demonstration (the bundled sample, the synthetic fingertip) runs the
// same and shows the same values, but nothing reaches the recorder: not
// the history, the last values, the health store or the rating prompt.
TEST(MeasurementRunTest, ADemonstrationFinishesAndRecordsNothing)
{
    const auto settings = runSettings();
    testing::FakeRecorder recorder;
    MeasurementRunOptions options;
    options.source = pulseTrace(60);
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    options.demonstration = true;
    const auto report = runMeasurement(options, settings);

    EXPECT_EQ(report.outcome, MeasurementOutcome::Finished);
    EXPECT_TRUE(report.heartrate.finalValue.has_value());
    EXPECT_TRUE(report.spo2.finalValue.has_value());
    EXPECT_TRUE(report.demonstration);
    EXPECT_EQ(report.toJson()["demonstration"], true);
    EXPECT_TRUE(recorder.records.empty());
    EXPECT_TRUE(recorder.lastHeartrate.empty() && recorder.lastSpo2.empty());
    EXPECT_TRUE(recorder.healthHeartrates.empty() && recorder.healthSpo2.empty());
    EXPECT_EQ(recorder.significantEvents, 0);
}

// The timeline for a plot holds what the report holds and more: every
// frame's colours, every beat and the estimates that were not accepted.
TEST(MeasurementRunTest, TheTimelineAgreesWithTheReport)
{
    const auto settings = runSettings();
    testing::FakeRecorder recorder;
    MeasurementTimeline timeline;
    MeasurementRunOptions options;
    options.source = pulseTrace(60);
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    // The timeline is filled during the run through this pointer, next to the report that is
    // returned.
    options.timeline = &timeline;
    const auto report = runMeasurement(options, settings);
    ASSERT_EQ(report.outcome, MeasurementOutcome::Finished);

    // Equal sizes are needed before the two last elements can be compared as the same frame.
    ASSERT_EQ(timeline.frames.size(), report.frameSeconds.size());
    EXPECT_EQ(timeline.frames.back().seconds, report.frameSeconds.back());
    EXPECT_NEAR(timeline.frames.back().red, 250.0f, 1.0f);
    // The two lambdas reduce different element types to plain lists of floats. Comparing those
    // lists checks values, count and order at once, with no tolerance.
    const auto acceptedOf = [](const std::vector<MeasurementTimeline::Estimate>& estimates) {
        std::vector<float> values;
        for (const auto& estimate : estimates)
            if (estimate.accepted)
                values.push_back(estimate.value);
        return values;
    };
    const auto valuesOf = [](const std::vector<AcceptedValue>& accepted) {
        std::vector<float> values;
        for (const auto& value : accepted)
            values.push_back(value.value);
        return values;
    };
    EXPECT_EQ(acceptedOf(timeline.heartrate), valuesOf(report.heartrate.accepted));
    EXPECT_EQ(acceptedOf(timeline.spo2), valuesOf(report.spo2.accepted));
    // Each accepted estimate sits at the time of the frame it was made on.
    std::size_t next = 0;
    // The accepted estimates are matched to the report by position, so next moves on only for an
    // accepted one. This relies on the two lists having the same length, as compared above.
    for (const auto& estimate : timeline.heartrate) {
        if (!estimate.accepted)
            continue;
        // Frame numbers count from 1 and frameSeconds from 0: an estimate made on frame 160 has
        // its time at index 159.
        const auto frame = static_cast<std::size_t>(report.heartrate.accepted[next++].frame);
        EXPECT_EQ(estimate.seconds, report.frameSeconds[frame - 1]);
    }
    // A beat a second over the frames measured, the report's beats among them.
    ASSERT_GT(timeline.beats.size(), report.beats.size());
    // At 60 bpm the number of beats equals the number of seconds measured. The margin of 2 allows
    // for beats cut off at either end.
    EXPECT_NEAR(static_cast<double>(timeline.beats.size()), report.hrv->toSeconds - report.hrv->fromSeconds, 2.0);
    // The search compares doubles exactly, so the report's beats must be the very values in the
    // timeline and not ones computed again.
    for (double beat : report.beats)
        EXPECT_NE(std::find(timeline.beats.begin(), timeline.beats.end(), beat), timeline.beats.end());
}

TEST(MeasurementRunTest, SourceEndingEarlyAndStopAreReported)
{
    const auto settings = runSettings(1000, 1000);
    testing::FakeRecorder recorder;
    MeasurementRunOptions options;
    options.source = pulseTrace(12);
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    testing::EventLog events;
    const auto observer = events.observer();
    options.onEvent = [&](double, const MeasurementEvent& event) { observer(event); };
    const auto ended = runMeasurement(options, settings);
    options.onEvent = nullptr;
    EXPECT_EQ(ended.outcome, MeasurementOutcome::SourceEnded);
    // It ends with the recording's last frame, and says what is missing.
    EXPECT_NEAR(ended.seconds, 0.02 + static_cast<double>(ended.framesDelivered) / 15.0, 1e-5);
    EXPECT_EQ(events.last(), "ended source ended missing hr spo2");
    EXPECT_TRUE(recorder.records.empty());

    // A recording long enough for the 11 estimates of a shown median gives
    // the heart rate its frames support, graded, and stores it alone.
    options.source = pulseTrace(20);
    const auto shortOne = runMeasurement(options, settings);
    EXPECT_EQ(shortOne.outcome, MeasurementOutcome::Finished);
    EXPECT_EQ(shortOne.end, MeasurementEnd::Spo2TooLate);
    ASSERT_TRUE(shortOne.heartrate.finalValue.has_value());
    EXPECT_NEAR(*shortOne.heartrate.finalValue, 60.0f, 1.5f);
    EXPECT_TRUE(shortOne.quality.has_value());
    ASSERT_EQ(recorder.records.size(), 1u);

    // STOP is the user's: nothing is stored, whatever the estimates.
    options.source = pulseTrace(20);
    options.stopAfterSeconds = 19.0;
    const auto stopped = runMeasurement(options, settings);
    EXPECT_EQ(stopped.outcome, MeasurementOutcome::Stopped);
    EXPECT_NEAR(stopped.seconds, 19.02, 1e-6);
    EXPECT_EQ(recorder.records.size(), 1u);
}

TEST(MeasurementRunTest, NoCameraIsACameraError)
{
    const auto settings = runSettings();
    testing::FakeRecorder recorder;
    MeasurementRunOptions options;
    // The source is left unset, which stands for a device without a camera. The run has to return
    // a report with an error outcome and no frames.
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    const auto report = runMeasurement(options, settings);
    EXPECT_EQ(report.outcome, MeasurementOutcome::CameraError);
    EXPECT_EQ(report.framesDelivered, 0);
}

TEST(MeasurementRunTest, SyntheticFingertipGivesItsRate)
{
    const auto settings = runSettings();
    testing::FakeRecorder recorder;
    platform::camera::FingertipParameters parameters;
    parameters.heartrateBpm = 84;
    MeasurementRunOptions options;
    options.source = std::make_shared<platform::camera::SyntheticCaptureDevice>(parameters, 60.0);
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    const auto report = runMeasurement(options, settings);
    ASSERT_TRUE(report.heartrate.finalValue.has_value()) << outcomeName(report.outcome);
    EXPECT_NEAR(*report.heartrate.finalValue, 84.0f, 2.0f);
}

// A 30 Hz pulse whose rate wanders between 66 and 78 bpm, with its frames
// either at the fixed rate or stamped with the same times.
std::vector<platform::media::MeanColour> wanderingPulse(double seconds)
{
    std::vector<platform::media::MeanColour> samples;
    double phase = 0.0;
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
        const double t = i / 30.0;
        phase += 2.0 * std::numbers::pi * (72.0 + 6.0 * std::sin(t / 7.0)) / 60.0 / 30.0;
        const double wave = std::sin(phase) + 0.3 * std::sin(2.0 * phase + 0.5);
        samples.push_back({static_cast<float>(250.0 - 0.5 * wave), static_cast<float>(60.0 - 2.0 * wave),
                           static_cast<float>(10.0 - 3.0 * wave)});
    }
    return samples;
}

TEST(MeasurementRunTest, ATimedTraceWithRegularTimesMeasuresAsTheSameFramesAtAFixedRate)
{
    const auto samples = wanderingPulse(60);
    platform::media::Trace timed{samples, {}};
    for (std::size_t i = 0; i < samples.size(); ++i)
        timed.timesMs.push_back(static_cast<double>(i) * 100.0 / 3.0);
    for (const bool newSpo2 : {false, true}) {
        SCOPED_TRACE(newSpo2 ? "new SpO2 algorithm" : "old SpO2 algorithm");
        auto settings = runSettings(8, 8);
        auto spo2 = settings.spo2();
        spo2.ratioOfRatios.useNewAlgorithm = newSpo2;
        settings.setSpo2(spo2);
        const auto measure = [&](std::shared_ptr<platform::camera::CaptureDevice> source) {
            testing::FakeRecorder recorder;
            MeasurementRunOptions options;
            options.source = std::move(source);
            options.recorder = &recorder;
            options.deviceModelKey = "iphone6";
            return runMeasurement(options, settings);
        };
        const auto fixed = measure(std::make_shared<platform::camera::TraceCaptureDevice>("fixed", samples, 30.0));
        const auto stamped = measure(std::make_shared<platform::camera::TraceCaptureDevice>("timed", timed, 30.0));
        ASSERT_TRUE(fixed.heartrate.finalValue && fixed.spo2.finalValue) << outcomeName(fixed.outcome);
        // Everything the estimators and the control decided is the same.
        auto withoutBeats = [](MeasurementReport report) {
            report.beats.clear();
            report.hrv.reset();
            return report.toJson();
        };
        EXPECT_EQ(withoutBeats(stamped), withoutBeats(fixed));
        ASSERT_EQ(stamped.beats.size(), fixed.beats.size());
        for (std::size_t i = 0; i < fixed.beats.size(); ++i)
            EXPECT_NEAR(stamped.beats[i], fixed.beats[i], 1e-5);
    }
}

TEST(MeasurementRunTest, BeatsOfTheNewestWindowAndTheirVariabilityAreReported)
{
    const auto settings = runSettings(1000, 1000);
    testing::FakeRecorder recorder;
    MeasurementRunOptions options;
    options.source = pulseTrace(60); // a beat every second
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    options.stopAfterSeconds = 40;
    const auto report = runMeasurement(options, settings);
    ASSERT_FALSE(report.heartrate.accepted.empty());
    // The newest estimate's window: 128 frames up to the one it was made on.
    const double windowEnd = report.frameSeconds[report.heartrate.accepted.back().frame - 1] + 1.0 / 15.0;
    ASSERT_GE(report.beats.size(), 7u);
    EXPECT_GE(report.beats.front(), windowEnd - 128.0 / 15.0);
    EXPECT_LT(report.beats.back(), windowEnd);
    for (std::size_t i = 1; i < report.beats.size(); ++i)
        EXPECT_NEAR(report.beats[i] - report.beats[i - 1], 1.0, 0.005);
    ASSERT_TRUE(report.hrv);
    EXPECT_TRUE(report.hrv->figures.sdnn && report.hrv->figures.rmssd);
    EXPECT_LT(*report.hrv->figures.sdnn, 2.0);
    EXPECT_EQ(report.hrv->figures.rejected, 0);
    // From the first frame measured (the countdown's are not) to the end.
    EXPECT_NEAR(report.hrv->fromSeconds, report.frameSeconds[29], 1e-9);
    const auto json = report.toJson();
    EXPECT_EQ(json["beats"].size(), report.beats.size());
    EXPECT_TRUE(json["hrv"]["sdnn"].is_number());
    EXPECT_EQ(json["hrv"]["intervals"], report.hrv->figures.intervals);
    EXPECT_EQ(json["hrv"]["status"], "measured");
    EXPECT_NEAR(json["hrv"]["framesPerSecond"].get<double>(), 30.0, 0.1);
    EXPECT_EQ(json["hrv"]["grade"], "good"); // every interval clean, frames on a steady clock
    EXPECT_NEAR(json["hrv"]["frameJitter"].get<double>(), 0.0, 0.01);
    EXPECT_TRUE(json["quality"].is_null()) << "stopped: nothing stored, nothing graded";

    options.runHeartrate = false;
    const auto spo2Only = runMeasurement(options, settings);
    EXPECT_TRUE(spo2Only.beats.empty());
    EXPECT_FALSE(spo2Only.hrv);
    EXPECT_TRUE(spo2Only.toJson()["hrv"].is_null());
}

// What the stored record's detail holds is what the report says of the
// same measurement: the newest window's pulse and beats, every accepted
// rate, the variability and the rate the beat timer read frames at.
TEST(MeasurementRunTest, TheStoredDetailAgreesWithTheReport)
{
    const auto settings = runSettings(60, 60);
    testing::FakeRecorder recorder;
    MeasurementRunOptions options;
    options.source = pulseTrace(60);
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    const auto report = runMeasurement(options, settings);
    ASSERT_EQ(report.outcome, MeasurementOutcome::Finished);
    ASSERT_EQ(recorder.records.size(), 1u);
    ASSERT_TRUE(recorder.records[0].detail);
    const SessionDetail& detail = *recorder.records[0].detail;

    EXPECT_NEAR(detail.frameRate, 30.0, 0.1); // the thinned-out frames count
    // A window of 128 frames is 128 points of 1/15 s.
    EXPECT_EQ(detail.pulse.size(), 128u);
    EXPECT_NEAR(detail.pulseSeconds, 128.0 / 15.0, 1e-6);
    const double windowStart = report.frameSeconds[report.heartrate.accepted.back().frame - 128];
    ASSERT_EQ(detail.beats.size(), report.beats.size());
    for (std::size_t i = 0; i < detail.beats.size(); ++i)
        EXPECT_NEAR(detail.beats[i], report.beats[i] - windowStart, 1e-9);
    ASSERT_EQ(detail.heartrates.size(), report.heartrate.accepted.size());
    for (std::size_t i = 0; i < detail.heartrates.size(); ++i) {
        const auto& accepted = report.heartrate.accepted[i];
        EXPECT_EQ(detail.heartrates[i].bpm, accepted.value);
        EXPECT_NEAR(detail.heartrates[i].seconds, report.frameSeconds[accepted.frame - 1] - report.hrv->fromSeconds,
                    1e-9);
    }
    ASSERT_TRUE(report.hrv && report.hrv->figures.sdnn);
    EXPECT_EQ(detail.variability.sdnn, report.hrv->figures.sdnn);
    EXPECT_EQ(detail.variability.rmssd, report.hrv->figures.rmssd);
    EXPECT_EQ(detail.variability.intervals, report.hrv->figures.intervals);

    // Without a heart rate there is nothing to show in it.
    options.runHeartrate = false;
    recorder.records.clear();
    runMeasurement(options, settings);
    ASSERT_EQ(recorder.records.size(), 1u);
    EXPECT_FALSE(recorder.records[0].detail);
}

// A longer window is thinned to whole groups of frames, the newest kept.
TEST(MeasurementRunTest, ALongWindowIsStoredAsAtMost128Points)
{
    auto settings = testing::makeSettings({{"rawDataSize", 300},
                                           {"skipFramesBetweenMeasurements", 5},
                                           {"minimumBpm", 40},
                                           {"TTValidPercent", 30},
                                           {"TTMaxDistance", 5},
                                           {"neededValidHeartrate", 5}},
                                          {}, {{"exposureMode", 2}, {"whiteBalanceMode", 2}, {"focusMode", 2}, {"flashMode", 1}});
    testing::FakeRecorder recorder;
    MeasurementRunOptions options;
    options.source = pulseTrace(60);
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    options.runSpo2 = false;
    runMeasurement(options, settings);
    ASSERT_EQ(recorder.records.size(), 1u);
    ASSERT_TRUE(recorder.records[0].detail);
    const SessionDetail& detail = *recorder.records[0].detail;
    // 300 frames in groups of 3: 100 points over 20 s.
    EXPECT_EQ(detail.pulse.size(), 100u);
    EXPECT_NEAR(detail.pulseSeconds, 20.0, 1e-6);
    for (const float value : detail.pulse)
        EXPECT_NEAR(value, 250.0f, 0.5f);
    for (const double beat : detail.beats) {
        EXPECT_GE(beat, 0.0);
        EXPECT_LT(beat, detail.pulseSeconds);
    }
}

} // namespace
} // namespace lumitra::measurement

namespace lumitra::measurement {
namespace {

// A pulse with a steep dip and a slow return, sampled at the given frame
// times (milliseconds).
platform::media::Trace pulseAt(const std::vector<double>& timesMs, double bpm)
{
    platform::media::Trace trace;
    for (const double time : timesMs) {
        const double phase = std::fmod(time / 1000.0 * bpm / 60.0, 1.0);
        const double dip = phase < 0.12 ? phase / 0.12 : std::exp(-(phase - 0.12) / 0.2);
        trace.samples.push_back({static_cast<float>(250.0 - 0.8 * dip), static_cast<float>(60.0 - 4.0 * dip),
                                 static_cast<float>(20.0 - 2.0 * dip)});
    }
    trace.timesMs = timesMs;
    return trace;
}

// A phone's irregular frames (jitter, gaps of 70 ms) are kept by their
// times; the pulse-rate estimator still finds the rate.
TEST(TimedTraceTest, JitterAndGapsInTheFrameTimesKeepThePulseRate)
{
    std::vector<double> times;
    double time = 0.0;
    unsigned state = 99;
    for (int i = 0; time < 60000.0; ++i) {
        times.push_back(time);
        state = state * 1103515245u + 12345u;
        const double jitter = static_cast<double>(state >> 16 & 0xff) / 255.0; // 0..1
        time += i % 97 == 50 ? 70.0 : 25.0 + 15.0 * jitter;
    }
    const auto settings = testing::makeSettings({{"estimator", "pulseRate"},
                                                 {"rawDataSize", 192},
                                                 {"skipFramesBetweenMeasurements", 5},
                                                 {"TTValidPercent", 30},
                                                 {"neededValidHeartrate", 20}});
    for (const double bpm : {52.0, 75.0, 110.0}) {
        testing::FakeRecorder recorder;
        MeasurementRunOptions options;
        options.source = std::make_shared<platform::camera::TraceCaptureDevice>("jitter", pulseAt(times, bpm));
        options.recorder = &recorder;
        options.runSpo2 = false;
        const auto report = runMeasurement(options, settings);
        EXPECT_EQ(report.outcome, MeasurementOutcome::Finished) << bpm;
        ASSERT_TRUE(report.heartrate.finalValue) << bpm;
        EXPECT_NEAR(*report.heartrate.finalValue, bpm, 2.0);
        EXPECT_GT(report.framesDropped, 0);
    }
}

} // namespace
} // namespace lumitra::measurement
