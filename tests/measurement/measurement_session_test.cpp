#include "measurement/MeasurementTraces.h"
#include "measurement/MeasurementRecorder.h"
#include "measurement/MeasurementSession.h"
#include "testing/LogCapture.h"
#include "testing/MeasurementFakes.h"
#include "testing/SettingsFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumitra::measurement {
namespace {

using testing::EventLog;
using testing::FakeCamera;
using testing::FakeRecorder;
using testing::ManualQueue;
using testing::ScriptedHeartrateEstimator;
using testing::ScriptedSpo2Estimator;

struct Tuning {
    int heartrateWindow = 10;
    int heartrateSkip = 1;
    int neededHeartrates = 3;
    int spo2Window = 5;
    int framesBeforeBeginning = 0;
    int spo2Skip = 1;
    int neededSpo2 = 3;
    double spo2SecondsAfterHeartrate = 0; // 0: the row has no such key
    bool needsCalibration = false;
};

class MeasurementSessionTest : public ::testing::Test {
protected:
    void configure(const Tuning& tuning)
    {
        nlohmann::json spo2{{"rawDataSize", tuning.spo2Window},
                            {"framesBeforeBeginning", tuning.framesBeforeBeginning},
                            {"skipFramesBetweenMeasurements", tuning.spo2Skip},
                            {"neededValidSpo2", tuning.neededSpo2}};
        if (tuning.spo2SecondsAfterHeartrate > 0)
            spo2["secondsAfterHeartrate"] = tuning.spo2SecondsAfterHeartrate;
        if (tuning.needsCalibration)
            spo2["needsCalibration"] = true;
        settings_ = testing::makeSettings({{"rawDataSize", tuning.heartrateWindow},
                                           {"skipFramesBetweenMeasurements", tuning.heartrateSkip},
                                           {"TTValidPercent", 40},
                                           {"neededValidHeartrate", tuning.neededHeartrates}},
                                          spo2);
    }

    void SetUp() override
    {
        configure(Tuning{});
        heartrate_.frameOf = [this] { return camera_.counter(); };
        session_.addObserver(recordingObserver(recorder_));
        session_.addObserver(events_.observer());
    }

    // Taps START and runs the delayed start; the waiting pop-up is then up.
    void tapStart()
    {
        session_.start();
        queue_.runAll();
    }

    // Ends the countdown, as whoever shows it does.
    void endCountdown()
    {
        ASSERT_EQ(events_.last(), "countdown 2");
        session_.countdownFinished();
    }

    void startMeasuring(int countdownFrames = 0)
    {
        tapStart();
        frames(countdownFrames);
        endCountdown();
    }

    void frames(int count)
    {
        for (int i = 0; i < count && !session_.isDone(); ++i)
            session_.takeLevels({200.0f, 20.0f, 10.0f, 200.0f});
    }

    tuning::TuningSettings settings_;
    MeasurementTraces data_{settings_};
    ScriptedHeartrateEstimator heartrate_{settings_};
    ScriptedSpo2Estimator spo2_{settings_};
    FakeCamera camera_;
    EventLog events_;
    FakeRecorder recorder_;
    ManualQueue queue_;
    bool cameraAllowed_ = true;
    MeasurementSession session_{
        {settings_, data_, heartrate_, spo2_, camera_, queue_.runAfter(), [this] { return cameraAllowed_; }}};
};

TEST_F(MeasurementSessionTest, StartWaitsForTheTapDelayAndTheCountdown)
{
    data_.addRedValue(1.0f); // left from an earlier measurement
    session_.start();
    ASSERT_EQ(queue_.pending.size(), 1u);
    EXPECT_DOUBLE_EQ(queue_.pending.front().delay, 0.02);
    EXPECT_EQ(camera_.starts, 0);
    queue_.runAll();

    EXPECT_EQ(camera_.starts, 1);
    EXPECT_EQ(heartrate_.resets, 1);
    EXPECT_EQ(spo2_.resets, 1);
    EXPECT_TRUE(data_.rawRedValues().empty());
    EXPECT_EQ(events_.events, (std::vector<std::string>{"started", "countdown 2"}));
}

TEST_F(MeasurementSessionTest, CountdownFramesOnlyAdvanceTheCounter)
{
    tapStart();
    frames(25);
    EXPECT_EQ(camera_.counter(), 25);
    EXPECT_TRUE(data_.rawRedValues().empty());
    EXPECT_FALSE(camera_.torchOn);

    endCountdown();
    EXPECT_TRUE(camera_.torchOn);
    EXPECT_EQ(events_.last(), "measuring");
    EXPECT_EQ(events_.framesMeasured, 0);
    frames(10);
    EXPECT_EQ(events_.framesMeasured, 10);
    EXPECT_EQ(data_.pulseValues().size(), 10u);
    // the window filled on counter 35, the first estimate ran there
    ASSERT_FALSE(heartrate_.callFrames.empty());
    EXPECT_EQ(heartrate_.callFrames.front(), 35);
}

TEST_F(MeasurementSessionTest, SkipSettingSelectsFramesCountedFromCameraStart)
{
    struct Case {
        int skip;
        std::vector<int> expectedFrames;
    };
    for (const auto& [skip, expected] : {Case{3, {12, 15, 18}}, Case{1, {11, 12, 13, 14, 15, 16, 17, 18, 19}},
                                         Case{0, {}}}) {
        Tuning tuning;
        tuning.heartrateSkip = skip;
        tuning.heartrateWindow = 5;
        tuning.neededHeartrates = 100;
        configure(tuning);
        heartrate_.callFrames.clear();
        heartrate_.script = {{70.0f, 10.0f}}; // rejected: the side never completes
        startMeasuring(6);                    // stored frames start at counter 7
        frames(13);                           // counters 7..19; window full from 11
        EXPECT_EQ(heartrate_.callFrames, expected) << "skip " << skip;
        session_.stopRunning();
    }
}

// An estimator that reads a shorter window at first is asked as soon as it
// has that many frames; the others wait for the whole window.
TEST_F(MeasurementSessionTest, FirstEstimateWhenTheEstimatorHasFramesEnough)
{
    for (const auto& [first, expectedFirst] : {std::pair<std::size_t, int>{3, 9}, {0, 11}, {8, 11}}) {
        Tuning tuning;
        tuning.heartrateSkip = 1;
        tuning.heartrateWindow = 5;
        tuning.neededHeartrates = 100;
        configure(tuning);
        heartrate_.callFrames.clear();
        heartrate_.firstEstimateFrames = first;
        heartrate_.script = {{70.0f, 10.0f}};
        startMeasuring(6); // stored frames start at counter 7
        frames(13);
        ASSERT_FALSE(heartrate_.callFrames.empty()) << "first " << first;
        EXPECT_EQ(heartrate_.callFrames.front(), expectedFirst) << "first " << first;
        session_.stopRunning();
    }
}

TEST_F(MeasurementSessionTest, ChartStateExactlyOnceAndOnlyWithHeartrate)
{
    Tuning tuning;
    tuning.neededHeartrates = 1000;
    tuning.neededSpo2 = 1000;
    configure(tuning);
    startMeasuring();
    frames(39);
    EXPECT_EQ(events_.count("trace ready"), 0u);
    frames(1); // 40 = window 10 + 30
    EXPECT_EQ(events_.count("trace ready"), 1u);
    frames(50);
    EXPECT_EQ(events_.count("trace ready"), 1u);

    session_.stopRunning();
    events_.events.clear();
    session_.runHeartrate = false;
    startMeasuring();
    frames(80);
    EXPECT_EQ(events_.count("trace ready"), 0u);
}

TEST_F(MeasurementSessionTest, Spo2AcceptanceLowValuesAndFailures)
{
    Tuning tuning;
    tuning.neededSpo2 = 100;
    configure(tuning);
    session_.runHeartrate = false;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    spo2_.script = {92.99f, 0.0f, -3.0f, nan, 93.0f, 50.0f};
    startMeasuring();
    frames(5); // window full on the 5th stored frame: first estimate
    EXPECT_EQ(session_.framesWhereLowSignal(), 1u);
    EXPECT_EQ(events_.last(), "lost spo2");
    frames(3); // three failures leave the low count alone
    EXPECT_EQ(session_.framesWhereLowSignal(), 1u);
    EXPECT_EQ(session_.failedSpo2Counter(), 3);
    frames(1); // 93.0 is accepted and clears both counts
    EXPECT_EQ(session_.framesWhereLowSignal(), 0u);
    EXPECT_EQ(session_.failedSpo2Counter(), 0);
    EXPECT_EQ(data_.spo2Values(), (std::vector<float>{93.0f}));
    // Values the method could not make are neither accepted nor rejected.
    EXPECT_EQ(std::vector<std::string>(events_.events.end() - 3, events_.events.end()),
              (std::vector<std::string>{"rejected spo2 92.99 @5", "lost spo2", "accepted spo2 93 @9"}));
}

TEST_F(MeasurementSessionTest, SixtyLowValuesStopTheMeasurement)
{
    session_.runHeartrate = false;
    // low values separated by failures, one accepted value after 59 of them
    std::vector<float> script;
    for (int i = 0; i < 59; ++i) {
        script.push_back(80.0f);
        script.push_back(0.0f);
    }
    script.push_back(95.0f);
    for (int i = 0; i < 60; ++i)
        script.push_back(80.0f);
    Tuning tuning;
    tuning.neededSpo2 = 100;
    configure(tuning);
    spo2_.script = script;
    startMeasuring();
    frames(4 + 118 + 1);
    EXPECT_FALSE(session_.isDone());
    EXPECT_EQ(session_.framesWhereLowSignal(), 0u);
    frames(59);
    EXPECT_FALSE(session_.isDone());
    frames(1);
    EXPECT_TRUE(session_.isDone());
    EXPECT_EQ(events_.last(), "ended weak signal");
    EXPECT_FALSE(camera_.recording);
    EXPECT_TRUE(recorder_.records.empty());
}

TEST_F(MeasurementSessionTest, DashesAfterRunsOfFailures)
{
    Tuning tuning;
    tuning.neededSpo2 = 100;
    tuning.neededHeartrates = 100;
    tuning.heartrateWindow = 5;
    configure(tuning);
    spo2_.script = {0.0f};
    heartrate_.script = {{70.0f, 5.0f}};
    startMeasuring();
    frames(4 + 29); // 29 of each
    EXPECT_EQ(events_.count("lost spo2"), 0u);
    EXPECT_EQ(events_.count("lost hr"), 0u);
    frames(1); // 30th: the heart rate is lost, SpO2 not yet
    EXPECT_EQ(events_.count("lost hr"), 1u);
    EXPECT_EQ(events_.count("lost spo2"), 0u);
    frames(1); // 31st
    EXPECT_EQ(events_.count("lost hr"), 2u);
    EXPECT_EQ(events_.count("lost spo2"), 1u);
    EXPECT_EQ(events_.count("rejected hr 70 @5"), 1u);
}

TEST_F(MeasurementSessionTest, FinalValuesAreMediansAndAreStored)
{
    Tuning tuning;
    tuning.neededSpo2 = 3;
    tuning.neededHeartrates = 15;
    tuning.spo2Skip = 7; // SpO2 finishes before heart rate
    configure(tuning);
    spo2_.script = {96.0f, 99.0f, 97.0f};
    for (int i = 0; i < 15; ++i)
        heartrate_.script.push_back({60.0f + static_cast<float>(i), 90.0f});
    heartrate_.script.erase(heartrate_.script.begin());
    testing::LogCapture log(platform::foundation::LogLevel::Debug);
    startMeasuring();
    frames(200);

    EXPECT_TRUE(session_.isDone());
    EXPECT_EQ(session_.finalSpo2(), 97.0f);
    EXPECT_EQ(session_.finalHeartrate(), 69.0f);
    ASSERT_EQ(recorder_.records.size(), 1u);
    EXPECT_EQ(recorder_.records[0].heartrate, 69.0);
    EXPECT_EQ(recorder_.records[0].spo2, 97.0);
    EXPECT_EQ(recorder_.records[0].labels, LabelFlags{});
    EXPECT_EQ(recorder_.lastSpo2, (std::vector<float>{97.0f}));
    EXPECT_EQ(recorder_.lastHeartrate, (std::vector<float>{69.0f}));
    EXPECT_EQ(recorder_.healthSpo2, (std::vector<double>{97.0}));
    EXPECT_EQ(recorder_.healthHeartrates, (std::vector<double>{69.0}));
    EXPECT_EQ(recorder_.significantEvents, 1);
    EXPECT_EQ(events_.count("finished spo2 97"), 1u);
    EXPECT_EQ(events_.count("finished hr 69"), 1u);
    EXPECT_LT(std::find(events_.events.begin(), events_.events.end(), "finished spo2 97"),
              std::find(events_.events.begin(), events_.events.end(), "finished hr 69"));
    EXPECT_EQ(events_.last(), "ended finished hr 69 spo2 97");
    EXPECT_FALSE(camera_.recording);
    EXPECT_EQ(log->count("Done Spo2"), 1u);
    EXPECT_EQ(log->count("spo2 values: (96, 99, 97)"), 1u);
    EXPECT_EQ(log->count("Done Both"), 1u);
}

// The grade comes from the frames behind the final heart rate: a pulse at
// the rate found is good, at twice it poor; a finger that moved more often
// in the final window than the limit allows is not good.
TEST_F(MeasurementSessionTest, AStoredResultIsGradedFromItsFrames)
{
    Tuning tuning;
    tuning.heartrateWindow = 150;
    tuning.neededHeartrates = 11;
    configure(tuning);
    session_.runSpo2 = false;
    const struct {
        const char* name;
        float heartrate;
        std::vector<processing::PulseCheck> checks;
        processing::QualityGrade grade;
        processing::QualityConcern concern;
        std::optional<bool> beatsCounted; // what each estimate says of its window's beats
        std::optional<double> countedShare;
    } cases[] = {
        {"the pulse's rate", 72.0f, {processing::PulseCheck::Pulse}, processing::QualityGrade::Good, processing::QualityConcern::FewBeats, std::nullopt, std::nullopt},
        {"twice the pulse's rate", 144.0f, {processing::PulseCheck::Pulse}, processing::QualityGrade::Poor, processing::QualityConcern::RateDisagrees, std::nullopt, std::nullopt},
        {"moved three times", 72.0f,
         {processing::PulseCheck::Pulse, processing::PulseCheck::Moved, processing::PulseCheck::Pulse, processing::PulseCheck::Moved, processing::PulseCheck::Pulse,
          processing::PulseCheck::Moved, processing::PulseCheck::Pulse},
         processing::QualityGrade::Fair, processing::QualityConcern::Moved, std::nullopt, std::nullopt},
        {"every window's beats counted", 72.0f, {processing::PulseCheck::Pulse}, processing::QualityGrade::Good, processing::QualityConcern::FewBeats, true, 1.0},
        {"no window's beats counted", 72.0f, {processing::PulseCheck::Pulse}, processing::QualityGrade::Good, processing::QualityConcern::FewBeats, false, 0.0},
    };
    std::optional<processing::ResultQuality> told;
    session_.addObserver([&](const MeasurementEvent& event) {
        if (const auto* ended = std::get_if<measurement_event::MeasurementEnded>(&event))
            told = ended->quality;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heartrate_.script = {{c.heartrate, 90.0f}};
        heartrate_.checks = c.checks;
        heartrate_.beatsCounted = c.beatsCounted;
        heartrate_.calls = 0;
        recorder_.records.clear();
        startMeasuring();
        // 72 beats a minute at 15 frames a second: a steep darkening, then an ebb.
        for (int frame = 0; frame < 600 && !session_.isDone(); ++frame) {
            const double since = std::fmod(frame * 72.0 / 60.0 / 15.0, 1.0);
            const double volume = since < 0.15 ? since / 0.15 : std::exp(-(since - 0.15) / 0.3);
            const auto red = static_cast<float>(200.0 - 2.0 * volume);
            session_.takeLevels({red, 0.3f * red, 0.2f * red, red});
        }
        ASSERT_EQ(recorder_.records.size(), 1u);
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(recorder_.records[0].grade, c.grade);
        EXPECT_EQ(told->grade, c.grade);
        const bool named = std::find(told->concerns.begin(), told->concerns.end(), c.concern) != told->concerns.end();
        EXPECT_EQ(named, c.grade != processing::QualityGrade::Good);
        // The share of the final's estimates whose beats were all counted is
        // evidence; the shipped limits do not judge it.
        EXPECT_EQ(told->evidence.countedShare, c.countedShare);
    }
}

// Nothing stored, nothing graded.
TEST_F(MeasurementSessionTest, AnEndThatStoresNothingHasNoGrade)
{
    std::optional<processing::ResultQuality> told = processing::ResultQuality{};
    session_.addObserver([&](const MeasurementEvent& event) {
        if (const auto* ended = std::get_if<measurement_event::MeasurementEnded>(&event))
            told = ended->quality;
    });
    startMeasuring();
    frames(5);
    session_.stop();
    queue_.runAll();
    EXPECT_EQ(events_.last(), "ended stopped");
    EXPECT_FALSE(told.has_value());
}

// A recording that runs out stops the measurement with a message naming
// what is missing; one that ends after the result changes nothing.
TEST_F(MeasurementSessionTest, RecordingEndingEndsTheMeasurement)
{
    Tuning tuning;
    tuning.spo2Skip = 7;
    tuning.neededHeartrates = 1000;
    configure(tuning);
    spo2_.script = {96.0f, 99.0f, 97.0f};
    heartrate_.script = {{70.0f, 10.0f}}; // none accepted: nothing to finish the heart rate with
    startMeasuring();
    frames(40);
    ASSERT_TRUE(session_.isSpo2Done());
    session_.sourceEnded();

    EXPECT_TRUE(session_.isDone());
    EXPECT_FALSE(camera_.recording);
    EXPECT_EQ(events_.last(), "ended source ended missing hr");
    EXPECT_TRUE(recorder_.records.empty());

    const std::size_t events = events_.events.size();
    session_.sourceEnded();
    EXPECT_EQ(events_.events.size(), events);
}

TEST_F(MeasurementSessionTest, StoredRecordFollowsTheSelection)
{
    struct Case {
        bool heartrate, spo2;
        double storedHeartrate, storedSpo2;
    };
    for (const auto& [runHeartrate, runSpo2, storedHeartrate, storedSpo2] :
         {Case{true, false, 70.0, 0.0}, Case{false, true, 0.0, 97.0}, Case{true, true, 70.0, 97.0}}) {
        recorder_.records.clear();
        session_.runHeartrate = runHeartrate;
        session_.runSpo2 = runSpo2;
        startMeasuring();
        frames(100);
        ASSERT_EQ(recorder_.records.size(), 1u);
        EXPECT_EQ(recorder_.records[0].heartrate, storedHeartrate);
        EXPECT_EQ(recorder_.records[0].spo2, storedSpo2);
        char ended[64];
        std::snprintf(ended, sizeof ended, "ended finished hr %g spo2 %g", storedHeartrate, storedSpo2);
        EXPECT_EQ(events_.last(), ended);
    }
}

// Light that cannot give an SpO2 (one colour only, or red clipped) must not
// cost the heart rate: the measurement is stored with the heart rate alone,
// once, whichever side comes first. A value accepted earlier, or SpO2 alone,
// keeps the measurement waiting for SpO2 as before.
TEST_F(MeasurementSessionTest, LightWithoutSpo2KeepsTheHeartRate)
{
    struct Case {
        const char* name;
        int spo2Skip;
        std::vector<float> spo2Script;
        bool lightUsable, runHeartrate;
        std::size_t records;
        bool withoutSpo2;
    };
    for (const auto& c : {Case{"spo2 estimates before the heart rate", 1, {0.0f}, false, true, 1, true},
                          Case{"the next measurement, with light for SpO2", 1, {97.0f}, true, true, 1, false},
                          Case{"spo2 estimates after the heart rate", 13, {0.0f}, false, true, 1, true},
                          Case{"a value accepted earlier", 1, {97.0f, 0.0f}, false, true, 0, false},
                          Case{"spo2 alone", 1, {0.0f}, false, false, 0, false}}) {
        SCOPED_TRACE(c.name);
        Tuning tuning;
        tuning.spo2Skip = c.spo2Skip;
        tuning.neededSpo2 = 3;
        configure(tuning);
        recorder_.records.clear();
        recorder_.healthSpo2.clear();
        spo2_.calls = 0;
        spo2_.script = c.spo2Script;
        spo2_.lightUsable = c.lightUsable;
        session_.runHeartrate = c.runHeartrate;
        testing::LogCapture log(platform::foundation::LogLevel::Info);
        startMeasuring();
        frames(100);

        EXPECT_EQ(log->count("Storing the heart rate alone: the light cannot give an SpO2"),
                  c.withoutSpo2 ? 1u : 0u);
        ASSERT_EQ(recorder_.records.size(), c.records);
        EXPECT_EQ(session_.isDone(), c.records == 1);
        // The light could not give a value, and none was accepted before.
        EXPECT_EQ(session_.spo2Unmeasurable(), !c.lightUsable && c.spo2Script.front() == 0.0f);
        if (c.records == 1) {
            EXPECT_EQ(recorder_.records[0].heartrate, 70.0);
            EXPECT_EQ(recorder_.records[0].spo2, c.withoutSpo2 ? 0.0 : 97.0);
            EXPECT_EQ(recorder_.healthSpo2.empty(), c.withoutSpo2);
            EXPECT_EQ(events_.last(), c.withoutSpo2 ? "ended spo2 unmeasurable hr 70 spo2 0"
                                                    : "ended finished hr 70 spo2 97");
        }
        session_.stopRunning();
    }
}

// With "secondsAfterHeartrate" SpO2 has that long after the heart rate is
// final; then the measurement is stored with the heart rate alone rather
// than lost at STOP. Without the key it waits as long as it takes.
TEST_F(MeasurementSessionTest, Spo2WaitsOnlySoLongAfterTheHeartRate)
{
    struct Case {
        const char* name;
        double wait;
        std::vector<float> spo2Script; // a value every 7 frames
        std::size_t records;
        double storedSpo2;
    };
    // The heart rate is final on frame 12; 2 s are 30 frames.
    for (const auto& c : {Case{"no value in time", 2.0, {0.0f}, 1, 0.0},
                          Case{"values in time", 2.0, {0.0f, 0.0f, 96.0f, 97.0f, 98.0f}, 1, 97.0},
                          Case{"the last value too late", 2.0, {0.0f, 0.0f, 0.0f, 0.0f, 96.0f, 97.0f, 98.0f}, 1, 0.0},
                          Case{"no wait in the row", 0.0, {0.0f}, 0, 0.0}}) {
        SCOPED_TRACE(c.name);
        Tuning tuning;
        tuning.spo2Skip = 7;
        tuning.spo2SecondsAfterHeartrate = c.wait;
        configure(tuning);
        recorder_.records.clear();
        spo2_.calls = 0;
        spo2_.script = c.spo2Script;
        testing::LogCapture log(platform::foundation::LogLevel::Info);
        startMeasuring();
        frames(300);

        ASSERT_EQ(recorder_.records.size(), c.records);
        if (c.records == 0) {
            EXPECT_FALSE(session_.isDone());
            session_.stopRunning();
            continue;
        }
        EXPECT_EQ(recorder_.records[0].heartrate, 70.0);
        EXPECT_EQ(recorder_.records[0].spo2, c.storedSpo2);
        const bool late = c.storedSpo2 == 0.0;
        EXPECT_EQ(log->count("Storing the heart rate alone: no SpO2 in the time allowed"),
                  late ? 1u : 0u);
        EXPECT_EQ(camera_.counter(), late ? 12 + 30 : 35);
        EXPECT_EQ(events_.last(), late ? "ended spo2 too late hr 70 spo2 0" : "ended finished hr 70 spo2 97");
    }
}

// When the time allowed is over or the recording runs out, a heart rate
// with the 11 estimates its median needs is finished with them and stored
// (SpO2 given up if it has no value); with fewer it ends as before. The
// user's STOP stores nothing, however many there are.
TEST_F(MeasurementSessionTest, TheTimeLimitOrTheRecordingsEndFinishesWhatTheFramesSupport)
{
    enum class End { TimeUp, SourceEnded, Stop };
    struct Case {
        const char* name;
        End end;
        int frames; // estimates from frame 10 on, one a frame
        std::vector<float> spo2Script;
        const char* lastEvent;
        std::size_t records;
    };
    for (const auto& c :
         {Case{"time up with 11 estimates", End::TimeUp, 20, {0.0f}, "ended spo2 too late hr 70 spo2 0", 1},
          Case{"time up with 10", End::TimeUp, 19, {0.0f}, "ended stopped", 0},
          Case{"time up, SpO2 already final", End::TimeUp, 20, {97.0f}, "ended finished hr 70 spo2 97", 1},
          Case{"recording ended with 11", End::SourceEnded, 20, {0.0f}, "ended spo2 too late hr 70 spo2 0", 1},
          Case{"recording ended with 10", End::SourceEnded, 19, {0.0f}, "ended source ended missing hr spo2", 0},
          Case{"the user's STOP", End::Stop, 20, {0.0f}, "ended stopped", 0}}) {
        SCOPED_TRACE(c.name);
        Tuning tuning;
        tuning.neededHeartrates = 1000;
        configure(tuning);
        recorder_.records.clear();
        spo2_.calls = 0;
        spo2_.script = c.spo2Script;
        startMeasuring();
        frames(c.frames);
        ASSERT_FALSE(session_.isDone());
        switch (c.end) {
        case End::TimeUp: session_.timeUp(); break;
        case End::SourceEnded: session_.sourceEnded(); break;
        case End::Stop:
            session_.stop();
            queue_.runAll();
            break;
        }
        EXPECT_TRUE(session_.isDone());
        EXPECT_FALSE(camera_.recording);
        EXPECT_EQ(events_.last(), c.lastEvent);
        ASSERT_EQ(recorder_.records.size(), c.records);
        if (c.records > 0) {
            EXPECT_EQ(recorder_.records[0].heartrate, 70.0);
        }
    }
}

TEST_F(MeasurementSessionTest, ProgressIsTheShareOfTheNeededCount)
{
    Tuning tuning;
    tuning.neededSpo2 = 4;
    configure(tuning);
    session_.runHeartrate = false;
    startMeasuring();
    frames(5);
    EXPECT_DOUBLE_EQ(events_.spo2Progress, 0.25);
    frames(1);
    EXPECT_DOUBLE_EQ(events_.spo2Progress, 0.5);
}

TEST_F(MeasurementSessionTest, StopDuringTheCountdownKeepsTheTorchOff)
{
    tapStart();
    session_.stop();
    queue_.runAll();
    EXPECT_EQ(events_.events, (std::vector<std::string>{"started", "countdown 2", "ended stopped"}));
    session_.countdownFinished();
    EXPECT_FALSE(camera_.torchOn);
    EXPECT_EQ(events_.count("measuring"), 0u);
    frames(50);
    EXPECT_TRUE(data_.rawRedValues().empty());
}

TEST_F(MeasurementSessionTest, BothSidesCompletingOnOneFrameFinishOnce)
{
    Tuning tuning;
    tuning.heartrateWindow = 5;
    tuning.neededHeartrates = 2;
    tuning.neededSpo2 = 2;
    configure(tuning);
    testing::LogCapture log(platform::foundation::LogLevel::Debug);
    startMeasuring();
    frames(6);
    EXPECT_TRUE(session_.isHeartrateDone());
    EXPECT_TRUE(session_.isSpo2Done());
    EXPECT_EQ(recorder_.records.size(), 1u);
    const auto lines = log->lines();
    const auto position = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(position("Done HR"), position("Done Spo2"));
    EXPECT_EQ(log->count("Done Both"), 1u);
}

TEST_F(MeasurementSessionTest, StartRefusals)
{
    session_.runHeartrate = false;
    session_.runSpo2 = false;
    session_.start();
    EXPECT_TRUE(queue_.pending.empty());

    session_.runSpo2 = true;
    cameraAllowed_ = false;
    tapStart();
    EXPECT_EQ(camera_.starts, 0);

    cameraAllowed_ = true;
    camera_.startSucceeds = false;
    tapStart();
    // Over, instead of waiting for a camera that will not come.
    EXPECT_TRUE(session_.isDone());
    EXPECT_EQ(events_.events, (std::vector<std::string>{"refused nothing selected", "refused no camera access",
                                                        "started", "ended camera failed (cannot open)"}));
}

// Which SpO2 a measurement shows is asked at START: a row that needs a
// calibration measures no SpO2 without one (the heart rate is stored alone,
// and the end says why), and with one every value shown, stored and written
// is the calibrated one; the camera's own estimates stay in `value`.
TEST_F(MeasurementSessionTest, TheShownSpo2IsTheCalibratedOneOrNone)
{
    const auto calibration = processing::Spo2Calibration::from(95, 97); // the clip read 95 where the camera read 97
    struct Case {
        const char* name;
        bool needsCalibration;
        std::optional<processing::Spo2Calibration> calibration;
        int spo2Calls;        // estimates asked for
        double stored;        // the record's SpO2
        const char* finished; // the SpO2 side's final event, or none
        const char* ended;
    };
    for (const auto& c : {
             Case{"a row shown as it is", false, std::nullopt, 3, 97.0, "finished spo2 97", "ended finished hr 70 spo2 97"},
             Case{"a row that needs a calibration, without one", true, std::nullopt, 0, 0.0, nullptr,
                  "ended finished hr 70 spo2 0 spo2 withheld: needs-calibration"},
             Case{"a row that needs a calibration, with one", true, calibration, 3, 95.0, "finished spo2 95",
                  "ended finished hr 70 spo2 95 (calibrated)"},
             Case{"a calibration on a row shown as it is", false, calibration, 3, 95.0, "finished spo2 95",
                  "ended finished hr 70 spo2 95 (calibrated)"},
         }) {
        SCOPED_TRACE(c.name);
        Tuning tuning;
        tuning.needsCalibration = c.needsCalibration;
        tuning.neededHeartrates = 6; // the heart rate finishes after the SpO2
        configure(tuning);
        ScriptedSpo2Estimator spo2{settings_};
        spo2.script = {97.0f};
        FakeRecorder recorder;
        EventLog events;
        std::vector<float> shownMedians;
        MeasurementSession::Parts parts{settings_, data_, heartrate_, spo2, camera_, queue_.runAfter(), [] { return true; }};
        parts.shownSpo2 = [&] { return processing::ShownSpo2::forRow(settings_.spo2(), c.calibration); };
        MeasurementSession session(std::move(parts));
        session.addObserver(recordingObserver(recorder));
        session.addObserver(events.observer());
        session.addObserver([&](const MeasurementEvent& event) {
            if (const auto* accepted = std::get_if<measurement_event::EstimateAccepted>(&event);
                accepted && accepted->side == MeasuredSide::Spo2) {
                EXPECT_EQ(accepted->value, 97.0f); // the estimate itself
                shownMedians.push_back(accepted->median);
            }
        });
        heartrate_.calls = 0;
        session.start();
        queue_.runAll();
        EXPECT_EQ(events.events[0], c.spo2Calls == 0 ? "started (spo2 withheld: needs-calibration)" : "started");
        session.countdownFinished();
        for (int i = 0; i < 100 && !session.isDone(); ++i)
            session.takeLevels({200.0f, 20.0f, 10.0f, 200.0f});

        ASSERT_TRUE(session.isDone());
        EXPECT_EQ(spo2.calls, static_cast<std::size_t>(c.spo2Calls));
        EXPECT_EQ(shownMedians, std::vector<float>(static_cast<std::size_t>(c.spo2Calls), static_cast<float>(c.stored)));
        EXPECT_EQ(events.count(c.finished ? c.finished : "finished spo2 97"), c.finished ? 1u : 0u);
        EXPECT_EQ(events.last(), c.ended);
        ASSERT_EQ(recorder.records.size(), 1u);
        EXPECT_EQ(recorder.records[0].heartrate, 70.0);
        EXPECT_EQ(recorder.records[0].spo2, c.stored);
        EXPECT_EQ(recorder.records[0].spo2Calibrated, c.calibration && c.stored > 0); // the record is marked
        EXPECT_EQ(recorder.healthSpo2, c.stored > 0 ? std::vector<double>{c.stored} : std::vector<double>{});
        EXPECT_EQ(recorder.lastSpo2, c.stored > 0 ? std::vector<float>{static_cast<float>(c.stored)} : std::vector<float>{});
        EXPECT_EQ(session.isSpo2Done(), c.spo2Calls > 0);
    }
}

// SpO2 alone, where it is not measured without a calibration, would show
// and store nothing: START says so instead of running.
TEST_F(MeasurementSessionTest, Spo2AloneWithoutTheCalibrationItNeedsIsRefused)
{
    Tuning tuning;
    tuning.needsCalibration = true;
    configure(tuning);
    session_.runHeartrate = false;
    session_.start();
    queue_.runAll();
    EXPECT_EQ(camera_.starts, 0);
    EXPECT_EQ(events_.events, (std::vector<std::string>{"refused spo2 needs calibration"}));
    session_.runHeartrate = true;
    tapStart();
    EXPECT_EQ(camera_.starts, 1);
}

TEST_F(MeasurementSessionTest, UnusableSettingsRefuseStartAndNameTheFile)
{
    settings_.setProblem("/tmp/t/Spo2Settings.json: line 2, column 29: syntax error");
    tapStart();
    EXPECT_EQ(camera_.starts, 0);
    EXPECT_EQ(events_.events, (std::vector<std::string>{"refused unusable settings"}));
    EXPECT_EQ(events_.refusedProblem, "/tmp/t/Spo2Settings.json: line 2, column 29: syntax error");

    settings_.setProblem("");
    tapStart();
    EXPECT_EQ(camera_.starts, 1);
}

TEST_F(MeasurementSessionTest, ZeroNeededSpo2WithOnlyLowValuesDoesNotCrash)
{
    Tuning tuning;
    tuning.neededSpo2 = 0;
    configure(tuning);
    session_.runHeartrate = false;
    spo2_.script = {80.0f};
    startMeasuring();
    frames(5);
    EXPECT_TRUE(session_.isSpo2Done());
    EXPECT_EQ(session_.finalSpo2(), 0.0f);
}

} // namespace
} // namespace lumitra::measurement

namespace lumitra::measurement {
namespace {

class MeasurementPulseCheckTest : public MeasurementSessionTest {
protected:
    // The heart-rate row of an estimator that checks the finger, stopping
    // after a second without a pulse.
    void configureStop(const nlohmann::json& spo2Extra = nlohmann::json::object())
    {
        nlohmann::json spo2 = {{"rawDataSize", 10}, {"skipFramesBetweenMeasurements", 1}, {"neededValidSpo2", 3}};
        spo2.update(spo2Extra);
        settings_ = testing::makeSettings({{"rawDataSize", 10},
                                           {"skipFramesBetweenMeasurements", 1},
                                           {"TTValidPercent", 40},
                                           {"neededValidHeartrate", 100},
                                           {"noPulseStopSeconds", 1}},
                                          spo2);
    }
};

// No pulse for the row's seconds ends the measurement the way the weak
// signal does, with the plain advice on the screen and in the pop-up, no
// SpO2 taken meanwhile, and nothing stored.
TEST_F(MeasurementPulseCheckTest, NoPulseEndsTheMeasurementWithItsAdvice)
{
    configureStop();
    heartrate_.script = {{0.0f, 0.0f}};
    heartrate_.checks = {processing::PulseCheck::NoPulse};
    startMeasuring();
    frames(10 + 14);
    EXPECT_FALSE(session_.isDone());
    frames(1); // 15 frames, a second, after the first estimate without a pulse
    ASSERT_TRUE(session_.isDone());
    EXPECT_EQ(events_.count("advice no pulse"), 1u);
    EXPECT_EQ(events_.last(), "ended no pulse no pulse");
    EXPECT_FALSE(camera_.recording);
    EXPECT_EQ(spo2_.calls, 0u);
    EXPECT_TRUE(recorder_.records.empty());
}

// The advice follows the finger: "Hold still" while it moves, cleared once a
// pulse is found; a pulse in between restarts the count to the stop.
TEST_F(MeasurementPulseCheckTest, AdviceFollowsTheCheckAndAPulseRestartsTheCount)
{
    configureStop();
    heartrate_.script = {{0.0f, 0.0f}};
    std::vector<processing::PulseCheck> checks(10, processing::PulseCheck::Moved);
    checks.push_back(processing::PulseCheck::Pulse);
    checks.insert(checks.end(), 10, processing::PulseCheck::Dark);
    checks.push_back(processing::PulseCheck::Pulse);
    heartrate_.checks = checks;
    startMeasuring();
    frames(10 + 30);
    EXPECT_FALSE(session_.isDone());
    EXPECT_EQ(events_.count("advice moved"), 1u);
    EXPECT_EQ(events_.count("advice pulse"), 2u);
    EXPECT_EQ(events_.count("advice dark"), 1u);
}

// Rows of the original estimators say nothing of it: no advice, no stop.
TEST_F(MeasurementSessionTest, WithoutTheStopSettingNoPulseNeverEndsIt)
{
    heartrate_.script = {{0.0f, 0.0f}};
    heartrate_.checks = {processing::PulseCheck::NoPulse};
    session_.runSpo2 = false;
    startMeasuring();
    frames(600);
    EXPECT_FALSE(session_.isDone());
}

// The SpO2 row may lower the acceptance threshold; without the key it is 93.
TEST_F(MeasurementPulseCheckTest, AcceptanceThresholdIsARowSetting)
{
    configureStop({{"acceptanceThreshold", 80}});
    session_.runHeartrate = false;
    spo2_.script = {79.9f, 80.0f, 85.0f};
    startMeasuring();
    frames(10);
    EXPECT_EQ(session_.framesWhereLowSignal(), 1u);
    frames(2);
    EXPECT_EQ(data_.spo2Values(), (std::vector<float>{80.0f, 85.0f}));
}

} // namespace
} // namespace lumitra::measurement

namespace lumitra::measurement {
namespace {

// A screen closed between a tap and its delayed step leaves nothing behind
// that touches the gone session.
TEST_F(MeasurementSessionTest, DelayedStepsAfterTheSessionIsGoneDoNothing)
{
    ManualQueue queue;
    EventLog events;
    auto session = std::make_unique<MeasurementSession>(MeasurementSession::Parts{
        settings_, data_, heartrate_, spo2_, camera_, queue.runAfter(), [] { return true; }});
    session->addObserver(events.observer());
    session->start();
    session->stop();
    session.reset();
    queue.runAll();
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(camera_.starts, 0);
}

} // namespace
} // namespace lumitra::measurement
