/*
 * Turns a measurement's grade and heart rate variability into sentences for the user. grade()
 * joins the phrases that concern() finds for the stored concern names, and variability() picks its
 * sentence by what history::variabilityShown decides. An empty string means there is nothing to
 * say, and a caller can test for it to hide the line.
 */
#include "app/results/MeasurementDetailWords.h"

#include "history/MeasurementDetailFigures.h"
#include "platform/foundation/Translation.h"

#include <cstdio>
#include <utility>

namespace lumitra::app::MeasurementDetailWords {
namespace {

// The format must take exactly one double. Output beyond 63 characters is cut off.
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
        {"few-beats", _("too few beats in the final window to judge the pulse")},
        {"irregular-beats", _("many beat intervals far from their neighbours")},
        {"rate-disagrees", _("the pulse's rhythm and the counted beats disagree")},
        {"rate-changed", _("the rate changed over the final window")},
        {"weak-pulse", _("a weak pulse against the light")},
        {"moved", _("the finger moved")},
        {"clipped", _("the light was clipped (pressing too hard, or too bright)")},
        {"beats-uncounted", _("few windows had every beat there to count at the rate found")},
    };
    for (const auto& [key, words] : kWords)
        if (name == key)
            return words;
    return "";
}

// The concerns "moved" and "weak-pulse" under a fair grade give "fair: the finger moved; a weak
// pulse against the light". Names that concern() does not know are skipped and leave no stray
// separator. With no phrase at all, a good grade gets a reason of its own and the others stand
// alone.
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
        why = _("a regular pulse, steady and clearly lit");
    const std::string key = _(std::string(history::resultGradeKey(*record.grade)).c_str());
    return why.empty() ? key : key + ": " + why;
}

std::string variability(const history::MeasurementRecord& record)
{
    const history::MeasurementDetail* detail = record.detail.get();
    // detail may be null here. The Shown and SlowFrames cases dereference it, so variabilityShown
    // must return them only for a detail that exists, and Shown only when variability() has a
    // value.
    switch (history::variabilityShown(detail)) {
    case history::VariabilityShown::Shown: {
        const auto hrv = *detail->variability();
        return withValues(_("SDNN %1 ms, RMSSD %2 ms, from %3 clean beat intervals"),
                          {printed("%.0f", hrv.sdnn), printed("%.0f", hrv.rmssd), std::to_string(hrv.intervals)}) +
               (hrv.grade ? withValues(_(", graded %1"), {_(std::string(history::resultGradeKey(*hrv.grade)).c_str())})
                          : std::string());
    }
    case history::VariabilityShown::SlowFrames:
        return withValues(_("not shown: the frames came %1 a second, and beat-to-beat timing needs at least %2"),
                          {printed("%.0f", detail->frameRate),
                           printed("%.0f", history::MeasurementDetail::kLeastVariabilityFrameRate)});
    case history::VariabilityShown::FewIntervals: return _("not measured: too few clean beat intervals");
    case history::VariabilityShown::NoDetail: break;
    }
    return "";
}

} // namespace lumitra::app::MeasurementDetailWords
