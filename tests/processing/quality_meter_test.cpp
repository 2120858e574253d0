/*
 * Tests the grading of a heart rate result in two layers. gradeOf is fed evidence by hand, one
 * piece spoilt at a time, to show that the worst piece sets the grade and which concerns are
 * named. QualityMeter is fed a synthetic pulse frame by frame through meterOf, plus noted
 * movements, and then has to derive that evidence itself for a rate and a time window. Both layers
 * use the limits of testSettings, except where the shipped defaults are the subject.
 */
#include "processing/QualityGrade.h"
#include "processing/QualityMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lumitra::processing {
namespace {

// Asks for one concern among possibly several, so a meter test need not know which others the same
// frames raise.
bool hasConcern(const ResultQuality& quality, QualityConcern concern)
{
    return std::find(quality.concerns.begin(), quality.concerns.end(), concern) != quality.concerns.end();
}

// Evidence inside the good limits of testSettings, with room to spare: a disagreement of 1 against
// 4, a rate change of 2 against 10. A case that spoils one piece therefore sees the effect of that
// piece alone.
QualityEvidence goodEvidence()
{
    QualityEvidence evidence;
    evidence.beats = 20;
    evidence.regularity = 1.0;
    evidence.beatRate = 72.0;
    evidence.disagreement = 1.0;
    evidence.rateChange = 2.0;
    evidence.perfusion = 0.5;
    return evidence;
}

// Limits of its own, each one set, so that the rule is what is tested.
QualitySettings testSettings()
{
    QualitySettings settings;
    settings.goodRegularity = 0.8;
    settings.poorRegularity = 0.5;
    settings.goodDisagreement = 4.0;
    settings.poorDisagreement = 12.0;
    settings.goodRateChange = 10.0;
    settings.poorRateChange = 25.0;
    settings.goodPerfusion = 0.05;
    settings.poorPerfusion = 0.01;
    // One movement falls between the two limits and gives a fair grade.
    settings.goodMovements = 0;
    settings.poorMovements = 2;
    settings.goodCountedShare = 0.8;
    settings.poorCountedShare = 0.3;
    return settings;
}

TEST(QualityGrade, TheWorstEvidenceDecides)
{
    // Static, because the lambdas below become plain function pointers and so cannot capture; they
    // can still name a static.
    static const QualitySettings settings = testSettings();
    const struct {
        const char* name;
        void (*change)(QualityEvidence&);
        QualityGrade grade;
        std::vector<QualityConcern> concerns;
    } cases[] = {
        {"every piece good", [](QualityEvidence&) {}, QualityGrade::Good, {}},
        {"no heart rate to compare with", [](QualityEvidence& e) { e.disagreement.reset(); }, QualityGrade::Good, {}},
        {"a few beats", [](QualityEvidence& e) { e.beats = settings.goodBeats - 1; }, QualityGrade::Fair,
         {QualityConcern::FewBeats}},
        {"no beats at all",
         [](QualityEvidence& e) {
             // With the evidence wiped, only the lack of beats is named: the other pieces, back at
             // their defaults, must raise no concern of their own.
             e = {};
         },
         QualityGrade::Poor, {QualityConcern::FewBeats}},
        {"the rates disagree a little", [](QualityEvidence& e) { e.disagreement = settings.goodDisagreement + 1; },
         QualityGrade::Fair, {QualityConcern::RateDisagrees}},
        {"the rates disagree much", [](QualityEvidence& e) { e.disagreement = settings.poorDisagreement + 1; },
         QualityGrade::Poor, {QualityConcern::RateDisagrees}},
        {"irregular beats and a change of rate",
         [](QualityEvidence& e) {
             // 0.4 is below the poor limit while a rate change of 11 is only fair, so the grade is
             // poor, yet both concerns are listed.
             e.regularity = settings.poorRegularity - 0.1;
             e.rateChange = settings.goodRateChange + 1;
         },
         QualityGrade::Poor, {QualityConcern::IrregularBeats, QualityConcern::RateChanged}},
        {"a weak pulse", [](QualityEvidence& e) { e.perfusion = settings.poorPerfusion / 2; }, QualityGrade::Poor,
         {QualityConcern::WeakPulse}},
        {"moved more than allowed", [](QualityEvidence& e) { e.movements = settings.goodMovements + 1; },
         QualityGrade::Fair, {QualityConcern::Moved}},
        {"clipped", [](QualityEvidence& e) { e.clippedShare = 1.0; }, QualityGrade::Poor, {QualityConcern::Clipped}},
        {"every window's beats counted", [](QualityEvidence& e) { e.countedShare = 1.0; }, QualityGrade::Good, {}},
        {"half the windows' beats counted", [](QualityEvidence& e) { e.countedShare = 0.5; }, QualityGrade::Fair,
         {QualityConcern::BeatsUncounted}},
        {"no window's beats counted", [](QualityEvidence& e) { e.countedShare = 0.0; }, QualityGrade::Poor,
         {QualityConcern::BeatsUncounted}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QualityEvidence evidence = goodEvidence();
        c.change(evidence);
        const ResultQuality quality = gradeOf(evidence, settings);
        EXPECT_EQ(quality.grade, c.grade);
        // Compares whole lists, so an extra concern or another order fails too.
        EXPECT_EQ(quality.concerns, c.concerns);
    }
}

TEST(QualityGrade, NamesReadBack)
{
    for (const QualityGrade grade : {QualityGrade::Good, QualityGrade::Fair, QualityGrade::Poor})
        EXPECT_EQ(qualityGradeNamed(qualityGradeName(grade)), grade);
    // An unknown name gives no grade rather than a default one.
    EXPECT_EQ(qualityGradeNamed("excellent"), std::nullopt);
    EXPECT_EQ(qualityConcernName(QualityConcern::RateDisagrees), "rate-disagrees");
    EXPECT_EQ(qualityConcernNamed(qualityConcernName(QualityConcern::BeatsUncounted)), QualityConcern::BeatsUncounted);
}

// A fingertip at 15 frames a second: the level darkens steeply with each
// beat and ebbs away; `bpmAt` gives the rate at each time.
template <typename Rate>
QualityMeter meterOf(double seconds, Rate bpmAt, float level = 200.0f, float swing = 2.0f)
{
    QualityMeter meter(testSettings());
    double phase = 0.0;
    for (int frame = 1; frame <= static_cast<int>(seconds * 15.0); ++frame) {
        const double t = frame / 15.0;
        // Summed up frame by frame, so a change of rate bends the pulse without a jump in its
        // phase. 72 bpm adds 0.08 of a beat per frame, or 12.5 frames a beat.
        phase += bpmAt(t) / 60.0 / 15.0;
        const double since = phase - std::floor(phase); // of a beat
        // Rises to 1 over the first 0.15 of the beat, then decays to about 0.06 by its end, so the
        // next beat starts almost where this one stopped.
        const double volume = since < 0.15 ? since / 0.15 : std::exp(-(since - 0.15) / 0.3);
        const auto value = static_cast<float>(level - swing * volume);
        // Only the first colour is held to 255; the other two follow the uncapped value.
        meter.addFrame(t, std::min(value, 255.0f), value * 0.3f, value * 0.2f);
    }
    return meter;
}

TEST(QualityMeter, AGoodResultIsASteadyPulseAtTheRateFound)
{
    const auto meter = meterOf(30, [](double) { return 72.0; });
    const ResultQuality quality = meter.grade(72.0, 5.0, 30.0);
    EXPECT_EQ(quality.grade, QualityGrade::Good) << quality.concerns.size();
    EXPECT_NEAR(*quality.evidence.beatRate, 72.0, 1.5);
    // The 25 s from 5 to 30 hold 30 beats at 72 bpm; two may be lost, as at the window's edges.
    EXPECT_GE(quality.evidence.beats, 28);
    // Beats start 12 and 13 frames apart in turn, and that rounding to frames must not count as
    // irregular.
    EXPECT_DOUBLE_EQ(*quality.evidence.regularity, 1.0);
    EXPECT_NEAR(*quality.evidence.perfusion, 0.3, 0.25); // a swing of 2 on 200
    EXPECT_EQ(quality.evidence.clippedShare, 0.0);
}

TEST(QualityMeter, EachWeaknessOfTheFramesIsNamed)
{
    const auto steady = [](double) { return 72.0; };
    struct Case {
        const char* name;
        ResultQuality quality;
        QualityConcern concern;
    };
    auto moved = meterOf(30, steady);
    // Noted after the last frame and out of order: the time given decides whether a movement falls
    // in the window.
    moved.noteMovement(12.0);
    moved.noteMovement(2.0); // before the window: does not count
    // The slowing pulse changes at 17.5 s, the middle of the window, so its mean is the 75 bpm
    // passed in and the change itself is what stands out. A swing of 0.01 is small but still well
    // above the step of a float near 200.
    const Case cases[] = {
        {"a heart rate twice the pulse's", meterOf(30, steady).grade(144.0, 5.0, 30.0), QualityConcern::RateDisagrees},
        {"the pulse slows over the window",
         meterOf(30, [](double t) { return t < 17.5 ? 90.0 : 60.0; }).grade(75.0, 5.0, 30.0),
         QualityConcern::RateChanged},
        {"no pulse in the light", meterOf(30, steady, 200.0f, 0.0f).grade(72.0, 5.0, 30.0), QualityConcern::FewBeats},
        {"a pulse too small for its light", meterOf(30, steady, 200.0f, 0.01f).grade(72.0, 5.0, 30.0),
         QualityConcern::WeakPulse},
        {"every colour at the top of its range", meterOf(30, steady, 1000.0f, 2.0f).grade(72.0, 5.0, 30.0),
         QualityConcern::Clipped},
        {"moved in the window", moved.grade(72.0, 5.0, 30.0), QualityConcern::Moved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(c.quality.grade, QualityGrade::Good);
        EXPECT_TRUE(hasConcern(c.quality, c.concern));
    }
}

// The shipped limits as the folds chose them: two moves, or a small pulse,
// alone do not keep a steady pulse at its rate from good.
TEST(QualityMeter, TheShippedLimitsPassOneMoveAndAnyPulseSize)
{
    // The perfusion of 0.001 set below would be poor under testSettings, whose poor limit is 0.01;
    // the defaults let it pass.
    QualityEvidence evidence = goodEvidence();
    evidence.movements = 2;
    evidence.perfusion = 0.001;
    EXPECT_EQ(gradeOf(evidence, QualitySettings{}).grade, QualityGrade::Good);
    // Shows that the defaults still hold something back: a disagreement just over its good limit
    // costs the grade.
    evidence.disagreement = QualitySettings{}.goodDisagreement + 0.5;
    EXPECT_EQ(gradeOf(evidence, QualitySettings{}).grade, QualityGrade::Fair);
}

TEST(QualityMeter, AResetForgetsTheFramesAndMovements)
{
    auto meter = meterOf(30, [](double) { return 72.0; });
    meter.noteMovement(10.0);
    meter.reset();
    // The window starts at 0 to take in all frames and the movement at 10 s, so anything that
    // outlived the reset would show.
    const ResultQuality quality = meter.grade(72.0, 0.0, 30.0);
    EXPECT_EQ(quality.evidence.beats, 0);
    EXPECT_EQ(quality.evidence.movements, 0);
    EXPECT_EQ(quality.grade, QualityGrade::Poor);
}

} // namespace
} // namespace lumitra::processing
