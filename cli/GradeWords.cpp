#include "cli/GradeWords.h"

namespace lumitra::cli {
namespace {

const char* concernWords(processing::QualityConcern concern)
{
    switch (concern) {
    case processing::QualityConcern::FewBeats: return "too few beats were seen";
    case processing::QualityConcern::IrregularBeats: return "the beats were irregular";
    case processing::QualityConcern::RateDisagrees: return "the beats did not come at the rate found";
    case processing::QualityConcern::RateChanged: return "the pulse sped up or slowed down";
    case processing::QualityConcern::WeakPulse: return "the pulse was weak";
    case processing::QualityConcern::Moved: return "the finger moved";
    case processing::QualityConcern::Clipped: return "the light was too bright or too dark";
    case processing::QualityConcern::BeatsUncounted: return "not every beat could be counted at the rate found";
    }
    return "";
}

} // namespace

std::string gradeWithReasons(const processing::ResultQuality& quality)
{
    std::string text(processing::qualityGradeName(quality.grade));
    for (std::size_t i = 0; i < quality.concerns.size(); ++i)
        text += std::string(i == 0 ? ": " : ", ") + concernWords(quality.concerns[i]);
    return text;
}

} // namespace lumitra::cli
