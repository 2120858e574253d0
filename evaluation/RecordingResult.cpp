/*
 * Converts the result of one measurement to JSON and back. The full form, from toJson, is the one
 * fromJson reads; the shorter form from toReportJson is written for reports and leaves out fields
 * such as the file and the layout. Both are put together from the same helpers, which write a
 * missing number as null, and the readers turn null back into a missing value. A field added to
 * the full form needs the same key in its writer and its reader, because an absent key silently
 * becomes a default.
 */
#include "evaluation/RecordingResult.h"

#include "measurement/MeasurementReport.h"

#include <cmath>

namespace lumitra::evaluation {
namespace {

nlohmann::ordered_json optionalNumber(const std::optional<double>& value)
{
    // JSON has no NaN or infinity, so these become null as well and are read back as a missing
    // value.
    if (!value || !std::isfinite(*value))
        return nullptr;
    return *value;
}

std::optional<double> readOptional(const nlohmann::json& json, const char* key)
{
    const auto found = json.find(key);
    // Null, text and an absent key all give no value; whole numbers are accepted and converted to
    // double.
    if (found == json.end() || !found->is_number())
        return std::nullopt;
    return found->get<double>();
}

// An object filled key by key: built from an initializer list, each value is
// first copied into temporaries, ten times the allocations, and a report
// holds thousands of these.
nlohmann::ordered_json objectWith(std::size_t keys)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // An ordered_json object keeps its entries in a vector, which is why it can reserve. The
    // number is a capacity, not a limit: one key too many only costs another allocation.
    object.get_ref<nlohmann::ordered_json::object_t&>().reserve(keys);
    return object;
}

nlohmann::ordered_json sideToJson(const EvaluatedSide& side)
{
    auto json = objectWith(9);
    json["selected"] = side.selected;
    json["done"] = side.done;
    json["final"] = optionalNumber(side.finalValue);
    json["reference"] = optionalNumber(side.reference);
    json["accepted"] = side.accepted;
    json["from"] = side.fromSeconds;
    json["to"] = side.toSeconds;
    json["noResult"] = side.noResult;
    json["unmeasurable"] = side.unmeasurable;
    return json;
}

// Expects an object. An absent key falls back to its default, but value throws when a key is
// present with a type that cannot be converted.
EvaluatedSide sideFromJson(const nlohmann::json& json)
{
    EvaluatedSide side;
    side.selected = json.value("selected", false);
    side.done = json.value("done", false);
    side.finalValue = readOptional(json, "final");
    side.reference = readOptional(json, "reference");
    side.accepted = json.value("accepted", 0);
    side.fromSeconds = json.value("from", 0.0);
    side.toSeconds = json.value("to", 0.0);
    side.noResult = json.value("noResult", "");
    side.unmeasurable = json.value("unmeasurable", false);
    return side;
}

nlohmann::ordered_json hrvToJson(const std::optional<EvaluatedHrv>& hrv)
{
    // A measurement without HRV is written as null, which hrvFromJson turns back into an empty
    // optional.
    if (!hrv)
        return nullptr;
    auto reference = objectWith(3);
    reference["sdnn"] = optionalNumber(hrv->referenceSdnn);
    reference["rmssd"] = optionalNumber(hrv->referenceRmssd);
    reference["intervals"] = hrv->referenceIntervals;
    auto json = objectWith(9);
    json["sdnn"] = optionalNumber(hrv->sdnn);
    json["rmssd"] = optionalNumber(hrv->rmssd);
    json["intervals"] = hrv->intervals;
    json["rejected"] = hrv->rejected;
    json["status"] = hrv->status;
    // Both branches are wrapped in ordered_json because the two sides of ?: need a common type.
    json["grade"] = hrv->grade.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(hrv->grade);
    json["reference"] = std::move(reference);
    json["from"] = hrv->fromSeconds;
    json["to"] = hrv->toSeconds;
    return json;
}

std::optional<EvaluatedHrv> hrvFromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        return std::nullopt;
    EvaluatedHrv hrv;
    hrv.sdnn = readOptional(json, "sdnn");
    hrv.rmssd = readOptional(json, "rmssd");
    hrv.intervals = json.value("intervals", 0);
    hrv.rejected = json.value("rejected", 0);
    hrv.status = json.value("status", "");
    // A null grade is skipped, so the field keeps its default. Reading it with value would throw
    // on the null that hrvToJson writes for an empty grade.
    if (const auto grade = json.find("grade"); grade != json.end() && grade->is_string())
        hrv.grade = grade->get<std::string>();
    // The reference values sit in an object of their own; if it is absent, they keep their
    // defaults and the rest is still read.
    if (const auto reference = json.find("reference"); reference != json.end() && reference->is_object()) {
        hrv.referenceSdnn = readOptional(*reference, "sdnn");
        hrv.referenceRmssd = readOptional(*reference, "rmssd");
        hrv.referenceIntervals = reference->value("intervals", 0);
    }
    hrv.fromSeconds = json.value("from", 0.0);
    hrv.toSeconds = json.value("to", 0.0);
    return hrv;
}

nlohmann::ordered_json independentToJson(const std::optional<EvaluatedIndependent>& independent)
{
    if (!independent)
        return nullptr;
    auto json = objectWith(3);
    json["rate"] = optionalNumber(independent->rate);
    json["beatRate"] = optionalNumber(independent->beatRate);
    json["colour"] = independent->colour.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(independent->colour);
    return json;
}

std::optional<EvaluatedIndependent> independentFromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        return std::nullopt;
    EvaluatedIndependent independent;
    independent.rate = readOptional(json, "rate");
    independent.beatRate = readOptional(json, "beatRate");
    // As with the grade of the HRV, an empty colour was written as null and must not be read as a
    // string.
    if (const auto colour = json.find("colour"); colour != json.end() && colour->is_string())
        independent.colour = colour->get<std::string>();
    return independent;
}

} // namespace

nlohmann::ordered_json RecordingResult::toJson() const
{
    // Room for the 12 keys that are always written; the independent rate, when measured, is a
    // thirteenth.
    auto json = objectWith(12);
    json["recording"] = recording;
    json["file"] = file;
    json["layout"] = layout;
    json["start"] = startSecond;
    json["outcome"] = outcome;
    json["seconds"] = seconds;
    json["stored"] = storedRecords;
    json["problem"] = problem;
    json["heartrate"] = sideToJson(heartrate);
    json["spo2"] = sideToJson(spo2);
    json["hrv"] = hrvToJson(hrv);
    json["quality"] = measurement::qualityToJson(quality);
    // Without an independent rate the key is left out entirely, unlike the HRV, which is written
    // as null.
    if (independent)
        json["independent"] = independentToJson(independent);
    return json;
}

RecordingResult RecordingResult::fromJson(const nlohmann::json& json)
{
    RecordingResult result;
    result.recording = json.value("recording", "");
    result.file = json.value("file", "");
    result.layout = json.value("layout", "");
    result.startSecond = json.value("start", 0);
    // An object that does not state its outcome counts as an error, not as a finished measurement.
    result.outcome = json.value("outcome", "error");
    result.seconds = json.value("seconds", 0.0);
    result.storedRecords = json.value("stored", 0);
    result.problem = json.value("problem", "");
    // The test is needed because operator[] on a constant object must not be given an absent key;
    // unlike value, it has no default to return.
    if (json.contains("heartrate"))
        result.heartrate = sideFromJson(json["heartrate"]);
    if (json.contains("spo2"))
        result.spo2 = sideFromJson(json["spo2"]);
    if (json.contains("hrv"))
        result.hrv = hrvFromJson(json["hrv"]);
    if (json.contains("quality"))
        result.quality = measurement::qualityFromJson(json["quality"]);
    if (json.contains("independent"))
        result.independent = independentFromJson(json["independent"]);
    return result;
}

// Writes the short form for a report. An empty noResult becomes null here, whereas toJson keeps
// the empty string.
nlohmann::ordered_json RecordingResult::toReportJson() const
{
    // Decides for the whole result whether the lagged references appear, so that both sides have
    // the key or neither does. A side that has no such reference then shows null.
    const bool lagged = referenceLagSeconds.has_value();
    const auto side = [lagged](const EvaluatedSide& value) {
        auto json = objectWith(4);
        json["final"] = optionalNumber(value.finalValue);
        json["reference"] = optionalNumber(value.reference);
        json["noResult"] = value.noResult.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(value.noResult);
        if (lagged)
            json["laggedReference"] = optionalNumber(value.laggedReference);
        return json;
    };
    auto json = objectWith(7);
    json["recording"] = recording;
    json["outcome"] = outcome;
    json["seconds"] = seconds;
    json["heartrate"] = side(heartrate);
    json["spo2"] = side(spo2);
    json["hrv"] = hrvToJson(hrv);
    json["quality"] = measurement::qualityToJson(quality);
    if (independent)
        json["independent"] = independentToJson(independent);
    // The lag itself is written beside the values that were compared with it, so a reader of the
    // report can tell which lag they belong to.
    if (lagged)
        json["referenceLag"] = *referenceLagSeconds;
    return json;
}

} // namespace lumitra::evaluation
