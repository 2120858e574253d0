#include "cli/GradeWords.h"

namespace lumitra::cli {
namespace {

const char* concernWords(QualityConcern concern)
{
    switch (concern) {
    case QualityConcern::FewBeats: return "too few beats were seen";
    case QualityConcern::IrregularBeats: return "the beats were irregular";
    case QualityConcern::RateDisagrees: return "the beats did not come at the rate found";
    case QualityConcern::RateChanged: return "the pulse sped up or slowed down";
    case QualityConcern::WeakPulse: return "the pulse was weak";
    case QualityConcern::Moved: return "the finger moved";
    case QualityConcern::Clipped: return "the light was too bright or too dark";
    }
    return "";
}

} // namespace

std::string gradeWithReasons(const ResultQuality& quality)
{
    std::string text(qualityGradeName(quality.grade));
    for (std::size_t i = 0; i < quality.concerns.size(); ++i)
        text += std::string(i == 0 ? ": " : ", ") + concernWords(quality.concerns[i]);
    return text;
}

} // namespace lumitra::cli
