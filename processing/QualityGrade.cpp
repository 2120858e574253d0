/*
 * Turns measured evidence into a grade by holding each figure against a good and a poor limit, and
 * converts grades and concerns to and from their text names. gradeOf sends the figures through
 * atLeast or atMost; its judge lambda notes a concern for each one that falls short and keeps the
 * worst standing, which alone decides the grade. The name functions search two constant tables, so
 * both directions share one spelling. No state is kept between calls.
 */
#include "processing/QualityGrade.h"

#include <array>
#include <utility>

namespace lumitra::processing {
namespace {

constexpr std::array<std::pair<QualityGrade, std::string_view>, 3> kGradeNames = {
    {{QualityGrade::Good, "good"}, {QualityGrade::Fair, "fair"}, {QualityGrade::Poor, "poor"}}};

// A new concern needs a row here and a larger count; without the row its text is not recognised
// when read back.
constexpr std::array<std::pair<QualityConcern, std::string_view>, 8> kConcernNames = {{
    {QualityConcern::FewBeats, "few-beats"},
    {QualityConcern::IrregularBeats, "irregular-beats"},
    {QualityConcern::RateDisagrees, "rate-disagrees"},
    {QualityConcern::RateChanged, "rate-changed"},
    {QualityConcern::WeakPulse, "weak-pulse"},
    {QualityConcern::Moved, "moved"},
    {QualityConcern::Clipped, "clipped"},
    {QualityConcern::BeatsUncounted, "beats-uncounted"},
}};

// How one piece of evidence stands: 0 good, 1 fair, 2 poor.
enum Standing { kGood = 0, kFair = 1, kPoor = 2 };

// For figures where more is better, both limits inclusive: with 8 and 4, 8 beats are good, 4 to 7
// fair, 3 poor. NaN fails both comparisons and so counts as poor.
Standing atLeast(double value, double good, double poor)
{
    return value >= good ? kGood : value >= poor ? kFair : kPoor;
}

// For figures where less is better: with 5 and 10, 5.0 is good, 10.0 still fair, 10.1 poor.
Standing atMost(double value, double good, double poor)
{
    return value <= good ? kGood : value <= poor ? kFair : kPoor;
}

} // namespace

ResultQuality gradeOf(const QualityEvidence& evidence, const QualitySettings& settings)
{
    ResultQuality quality;
    quality.evidence = evidence;
    Standing worst = kGood;
    // Fair and poor add the same concern, so the list does not tell them apart. The order of the
    // calls below is the order of the list.
    const auto judge = [&](QualityConcern concern, Standing standing) {
        if (standing == kGood)
            return;
        quality.concerns.push_back(concern);
        worst = std::max(worst, standing);
    };
    judge(QualityConcern::FewBeats, atLeast(evidence.beats, settings.goodBeats, settings.poorBeats));
    // Without beats their regularity and rate say nothing beyond their count.
    if (evidence.regularity)
        judge(QualityConcern::IrregularBeats,
              atLeast(*evidence.regularity, settings.goodRegularity, settings.poorRegularity));
    if (evidence.disagreement)
        judge(QualityConcern::RateDisagrees,
              atMost(*evidence.disagreement, settings.goodDisagreement, settings.poorDisagreement));
    if (evidence.rateChange)
        judge(QualityConcern::RateChanged,
              atMost(*evidence.rateChange, settings.goodRateChange, settings.poorRateChange));
    if (evidence.perfusion)
        judge(QualityConcern::WeakPulse, atLeast(*evidence.perfusion, settings.goodPerfusion, settings.poorPerfusion));
    judge(QualityConcern::Moved, atMost(evidence.movements, settings.goodMovements, settings.poorMovements));
    judge(QualityConcern::Clipped,
          atMost(evidence.clippedShare, settings.goodClippedShare, settings.poorClippedShare));
    if (evidence.countedShare)
        judge(QualityConcern::BeatsUncounted,
              atLeast(*evidence.countedShare, settings.goodCountedShare, settings.poorCountedShare));
    // Standings do not add up: several fair ones stay fair, while a single poor one makes the
    // grade poor.
    quality.grade = worst == kGood ? QualityGrade::Good : worst == kFair ? QualityGrade::Fair : QualityGrade::Poor;
    return quality;
}

std::string_view qualityGradeName(QualityGrade grade)
{
    for (const auto& [value, name] : kGradeNames)
        if (value == grade)
            return name;
    // A value outside the table gets the lowest grade's name, so it is not reported as better than
    // it is.
    return "poor";
}

// The match is exact, case included; unknown text gives none rather than a default grade.
std::optional<QualityGrade> qualityGradeNamed(std::string_view name)
{
    for (const auto& [value, known] : kGradeNames)
        if (known == name)
            return value;
    return std::nullopt;
}

std::string_view qualityConcernName(QualityConcern concern)
{
    for (const auto& [value, name] : kConcernNames)
        if (value == concern)
            return name;
    return "";
}

std::optional<QualityConcern> qualityConcernNamed(std::string_view name)
{
    for (const auto& [value, known] : kConcernNames)
        if (known == name)
            return value;
    return std::nullopt;
}

} // namespace lumitra::processing
