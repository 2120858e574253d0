#include "app/results/MeasurementDetailWords.h"

#include "history/MeasurementDetailFigures.h"

#include <cstdio>
#include <utility>

namespace lumitra::app::MeasurementDetailWords {
namespace {

std::string printed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string concern(const std::string& name)
{
    static const std::pair<const char*, const char*> kWords[] = {
        {"few-beats", "too few beats in the final window to judge the pulse"},
        {"irregular-beats", "many beat intervals far from their neighbours"},
        {"rate-disagrees", "the pulse's rhythm and the counted beats disagree"},
        {"rate-changed", "the rate changed over the final window"},
        {"weak-pulse", "a weak pulse against the light"},
        {"moved", "the finger moved"},
        {"clipped", "the light was clipped (pressing too hard, or too bright)"},
        {"beats-uncounted", "few windows had every beat there to count at the rate found"},
    };
    for (const auto& [key, words] : kWords)
        if (name == key)
            return words;
    return "";
}

std::string grade(const history::MeasurementRecord& record)
{
    if (!record.grade)
        return "";
    std::string why;
    if (record.detail)
        for (const auto& name : record.detail->gradeConcerns)
            if (const std::string words = concern(name); !words.empty())
                why += (why.empty() ? "" : "; ") + words;
    if (why.empty() && *record.grade == history::ResultGrade::Good)
        why = "a regular pulse, steady and clearly lit";
    const std::string key(history::resultGradeKey(*record.grade));
    return why.empty() ? key : key + ": " + why;
}

std::string variability(const history::MeasurementRecord& record)
{
    const history::MeasurementDetail* detail = record.detail.get();
    switch (history::variabilityShown(detail)) {
    case history::VariabilityShown::Shown: {
        const auto hrv = *detail->variability();
        return "SDNN " + printed("%.0f", hrv.sdnn) + " ms, RMSSD " + printed("%.0f", hrv.rmssd) + " ms, from " +
               std::to_string(hrv.intervals) + " clean beat intervals" +
               (hrv.grade ? ", graded " + std::string(history::resultGradeKey(*hrv.grade)) : std::string());
    }
    case history::VariabilityShown::SlowFrames:
        return "not shown: the frames came " + printed("%.0f", detail->frameRate) +
               " a second, and beat-to-beat timing needs at least " +
               printed("%.0f", history::MeasurementDetail::kLeastVariabilityFrameRate);
    case history::VariabilityShown::FewIntervals: return "not measured: too few clean beat intervals";
    case history::VariabilityShown::NoDetail: break;
    }
    return "";
}

} // namespace lumitra::app::MeasurementDetailWords
