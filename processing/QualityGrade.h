#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace lumitra::processing {

// How far a result can be trusted, from what its frames showed.
enum class QualityGrade { Good, Fair, Poor };

// What weakened a grade, each judged on its own.
enum class QualityConcern {
    FewBeats,      // too few beats in the final window to judge the pulse
    IrregularBeats, // many beat intervals far from their neighbours
    RateDisagrees, // the spectral rate is not the rate the beats were counted at
    RateChanged,   // the beats came faster or slower over the final window
    WeakPulse,     // the pulse is small against the light's level
    Moved,         // the finger moved during the final window
    Clipped,       // the pulse's colour was at the top or bottom of its range
    BeatsUncounted, // few of the final's windows had every beat there to count at its rate
};

// The evidence, over the frames that went into the result.
struct QualityEvidence {
    int beats = 0;
    std::optional<double> regularity; // share of beat intervals that are clean, 0..1
    std::optional<double> beatRate;   // beats per minute from the beat count
    std::optional<double> disagreement; // |spectral - beat rate| over the spectral rate, percent
    std::optional<double> rateChange; // |first half's beat rate - second half's| over the beat rate, percent
    std::optional<double> perfusion;  // pulse amplitude over the level, percent
    int movements = 0;                // times the finger moved
    double clippedShare = 0.0;        // of the frames, 0..1
    // Of the estimates the final is the median of, the share whose window
    // had every beat there to count at its rate, 0..1; none from an
    // estimator that does not count them.
    std::optional<double> countedShare;
};

// Where each piece of evidence turns a grade from good to fair ("good...")
// and from fair to poor ("poor..."). The good limits were chosen on held-out
// folds of real recordings, split by subject (tools/grade-folds,
// docs/accuracy.md): good heart rates there have an MAE within 2 bpm and
// none off by more than 10. The poor limits are not searched: beyond them
// the frames do not back the result at all.
struct QualitySettings {
    int goodBeats = 8;
    int poorBeats = 4;
    double goodRegularity = 0.6;
    double poorRegularity = 0.4;
    double goodDisagreement = 5.0;
    double poorDisagreement = 10.0;
    double goodRateChange = 25.0;
    double poorRateChange = 30.0;
    // On these recordings the pulse's size did not tell good results from
    // bad: it is shown as evidence and judged only by a row that sets it.
    double goodPerfusion = 0.0;
    double poorPerfusion = 0.0;
    int goodMovements = 2;
    int poorMovements = 4;
    double goodClippedShare = 0.2;
    double poorClippedShare = 0.5;
    // Nor did the share of windows whose beats were all counted (every fold
    // chose no limit): shown as evidence, judged only where a limit is set.
    double goodCountedShare = 0.0;
    double poorCountedShare = 0.0;
};

struct ResultQuality {
    QualityGrade grade = QualityGrade::Poor;
    QualityEvidence evidence;
    std::vector<QualityConcern> concerns; // each that kept it from good, in the order of the enum
};

// The grade: good when every piece of evidence is good, poor when any is
// poor, fair otherwise. Evidence that is absent (no heart rate to compare
// with) does not count against a result.
ResultQuality gradeOf(const QualityEvidence& evidence, const QualitySettings& settings);

// Stable lower-case names, for files and reports: "good", "fair", "poor";
// "few-beats", "irregular-beats", ...
std::string_view qualityGradeName(QualityGrade grade);
std::optional<QualityGrade> qualityGradeNamed(std::string_view name);
std::string_view qualityConcernName(QualityConcern concern);
std::optional<QualityConcern> qualityConcernNamed(std::string_view name);

} // namespace lumitra::processing
