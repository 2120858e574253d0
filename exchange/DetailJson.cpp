#include "exchange/DetailJson.h"

#include <charconv>
#include <cstdlib>

namespace lumitra::exchange {
namespace {

using Json = nlohmann::ordered_json;

// The double whose shortest text is the float's.
double shortest(float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

Json floats(const std::vector<float>& values)
{
    Json list = Json::array();
    for (const float value : values)
        list.push_back(shortest(value));
    return list;
}

} // namespace

Json measurementDetailJson(const history::MeasurementDetail& detail)
{
    Json rates = Json::array();
    for (const auto& point : detail.heartrates)
        rates.push_back({{"seconds", shortest(point.seconds)}, {"bpm", shortest(point.bpm)}});
    Json hrv = nullptr;
    if (const auto variability = detail.variability()) {
        hrv = {{"sdnn", variability->sdnn}, {"rmssd", variability->rmssd}, {"intervals", variability->intervals}};
        if (variability->grade)
            hrv["grade"] = history::resultGradeKey(*variability->grade);
    }
    return {{"framesPerSecond", detail.frameRate},
            {"pulseSeconds", detail.pulseSeconds},
            {"pulse", floats(detail.pulse)},
            {"beats", floats(detail.beats)},
            {"heartrates", std::move(rates)},
            {"gradeConcerns", detail.gradeConcerns},
            {"hrv", std::move(hrv)}};
}

} // namespace lumitra::exchange
