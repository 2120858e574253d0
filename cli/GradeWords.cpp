/*
 * Puts a result's grade and the concerns behind it into the user's language. gradeWithReasons
 * takes the grade's stored name, has gradeWord translate it and appends the words for each concern
 * in the order the result lists them.
 */
#include "cli/GradeWords.h"
#include "platform/foundation/Translation.h"

namespace lumitra::cli {
namespace {

const char* concernWords(processing::QualityConcern concern)
{
    // A new concern needs a case of its own; without one it ends at the empty string below and
    // leaves a bare separator in the text.
    switch (concern) {
    case processing::QualityConcern::FewBeats: return _("too few beats were seen");
    case processing::QualityConcern::IrregularBeats: return _("the beats were irregular");
    case processing::QualityConcern::RateDisagrees: return _("the beats did not come at the rate found");
    case processing::QualityConcern::RateChanged: return _("the pulse sped up or slowed down");
    case processing::QualityConcern::WeakPulse: return _("the pulse was weak");
    case processing::QualityConcern::Moved: return _("the finger moved");
    case processing::QualityConcern::Clipped: return _("the light was too bright or too dark");
    case processing::QualityConcern::BeatsUncounted: return _("not every beat could be counted at the rate found");
    }
    return "";
}

} // namespace

std::string gradeWord(std::string_view key)
{
    // Only these marked words are translated; a key that is none of them comes back unchanged.
    for (const char* word : {N_("good"), N_("fair"), N_("poor")})
        if (key == word)
            return _(word);
    return std::string(key);
}

std::string gradeWithReasons(const processing::ResultQuality& quality)
{
    std::string text = gradeWord(processing::qualityGradeName(quality.grade));
    for (std::size_t i = 0; i < quality.concerns.size(); ++i)
        text += std::string(i == 0 ? ": " : ", ") + concernWords(quality.concerns[i]);
    return text;
}

} // namespace lumitra::cli
