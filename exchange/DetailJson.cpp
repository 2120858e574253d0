/*
 * Converts a measurement's detail to JSON and back. Writing turns each float into the double with
 * the same short decimal text, so the output stays compact. Reading checks the fields in turn and
 * stops at the first bad one, which the caller gets as an empty result and a message in `problem`.
 * The pulse, beats, heart rates and the two timing numbers are required, while the grade concerns
 * and the variability may be missing.
 */
#include "exchange/DetailJson.h"

#include <charconv>
#include <cstdlib>

namespace lumitra::exchange {
namespace {

using Json = nlohmann::ordered_json;

// The double whose shortest text is the float's.
double shortest(float value)
{
    // A plain widening of 0.1f would be written as 0.10000000149011612; going through the text
    // "0.1" gives the double 0.1 instead.
    char text[32];
    // One byte is held back from to_chars, which writes no terminator, so that the zero strtod
    // needs always has room.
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
    // Stays null when the detail yields no variability, which the reader accepts just like a
    // missing key.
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

namespace {

// Appends to `values` as it goes, so a failure midway leaves a partial list; the caller then drops
// the whole detail.
bool readFloats(const nlohmann::json& json, const char* key, std::vector<float>& values, std::string& problem)
{
    const auto list = json.find(key);
    if (list == json.end() || !list->is_array()) {
        problem = std::string("\"") + key + "\" is missing or not a list";
        return false;
    }
    for (const auto& value : *list) {
        if (!value.is_number()) {
            problem = std::string("\"") + key + "\" holds something that is not a number";
            return false;
        }
        values.push_back(value.get<float>());
    }
    return true;
}

bool readNumber(const nlohmann::json& json, const char* key, double& value, std::string& problem)
{
    const auto number = json.find(key);
    // Zero passes, a negative number does not. The type is tested before get, which would throw on
    // a string, for example.
    if (number == json.end() || !number->is_number() || number->get<double>() < 0) {
        problem = std::string("\"") + key + "\" is missing or not a number from 0";
        return false;
    }
    value = number->get<double>();
    return true;
}

} // namespace

std::optional<history::MeasurementDetail> measurementDetailFromJson(const nlohmann::json& json, std::string& problem)
{
    // Whatever the caller had in `problem` is overwritten here. A failure then reads, for example,
    // detail: "pulse" is missing or not a list.
    problem = "detail: ";
    std::string what;
    const auto fail = [&] {
        problem += what;
        return std::nullopt;
    };
    if (!json.is_object()) {
        what = "not an object";
        return fail();
    }
    history::MeasurementDetail detail;
    // The || chain ends at the first failure, so `what` describes that field and later ones are
    // not read.
    if (!readNumber(json, "framesPerSecond", detail.frameRate, what) ||
        !readNumber(json, "pulseSeconds", detail.pulseSeconds, what) || !readFloats(json, "pulse", detail.pulse, what) ||
        !readFloats(json, "beats", detail.beats, what))
        return fail();
    const auto rates = json.find("heartrates");
    if (rates == json.end() || !rates->is_array()) {
        what = "\"heartrates\" is missing or not a list";
        return fail();
    }
    for (const auto& point : *rates) {
        if (!point.is_object() || !point.contains("seconds") || !point["seconds"].is_number() ||
            !point.contains("bpm") || !point["bpm"].is_number()) {
            what = "\"heartrates\" holds something other than {\"seconds\", \"bpm\"}";
            return fail();
        }
        detail.heartrates.push_back({point["seconds"].get<float>(), point["bpm"].get<float>()});
    }
    if (const auto concerns = json.find("gradeConcerns"); concerns != json.end()) {
        if (!concerns->is_array()) {
            what = "\"gradeConcerns\" is not a list";
            return fail();
        }
        // Entries that are not strings are skipped rather than refused, unlike in the number lists
        // above.
        for (const auto& concern : *concerns)
            if (concern.is_string())
                detail.gradeConcerns.push_back(concern.get<std::string>());
    }
    if (const auto hrv = json.find("hrv"); hrv != json.end() && !hrv->is_null()) {
        // The interval count must be stored as an integer: 12 is accepted, 12.0 is refused.
        if (!hrv->is_object() || !hrv->contains("sdnn") || !(*hrv)["sdnn"].is_number() || !hrv->contains("rmssd") ||
            !(*hrv)["rmssd"].is_number() || !hrv->contains("intervals") || !(*hrv)["intervals"].is_number_integer()) {
            what = "\"hrv\" is not null nor {\"sdnn\", \"rmssd\", \"intervals\"}";
            return fail();
        }
        detail.sdnn = (*hrv)["sdnn"].get<double>();
        detail.rmssd = (*hrv)["rmssd"].get<double>();
        detail.variabilityIntervals = (*hrv)["intervals"].get<int>();
        // The grade is optional, as the writer leaves it out when there is none; one that is not a
        // string is ignored.
        if (const auto grade = hrv->find("grade"); grade != hrv->end() && grade->is_string())
            detail.variabilityGrade = history::resultGradeFromKey(grade->get<std::string>());
    }
    // Removes the prefix set at the start, so an empty `problem` goes with success.
    problem.clear();
    return detail;
}

} // namespace lumitra::exchange
