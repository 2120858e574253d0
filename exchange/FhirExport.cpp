#include "exchange/FhirExport.h"

#include "exchange/FhirCodes.h"
#include "exchange/IsoDateTime.h"
#include "exchange/NameBasedUuid.h"
#include "history/MeasurementRecord.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace lumitra::exchange {
namespace {

using Json = nlohmann::ordered_json;

enum class Vital { Heartrate, Spo2 };

std::string exactNumber(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

struct Effective {
    platform::foundation::Instant start;
    platform::foundation::Instant end;
};

class BundleBuilder {
public:
    explicit BundleBuilder(const platform::foundation::DeviceLocale& locale) : dates_(locale)
    {
        deviceId_ = nameBasedUuid(lumitraUuidNamespace(), "device:lumitra");
        Json device = {{"resourceType", "Device"},
                       {"id", deviceId_},
                       {"identifier", Json::array({{{"system", Fhir::kUriIdentifier}, {"value", "urn:uuid:" + deviceId_}}})},
                       {"manufacturer", "Lumitra"},
                       {"deviceName", Json::array({{{"name", "Lumitra"}, {"type", "user-friendly-name"}}})},
                       {"type", {{"text", "Heart rate and SpO2 from a fingertip on the camera lens"}}}};
        entries_.push_back({{"fullUrl", "urn:uuid:" + deviceId_}, {"resource", std::move(device)}});
    }

    // `key` names the measured value; the same key twice (two identical
    // records) is told apart by its occurrence, in history order.
    // `method`: how the value was measured; null for nothing to say.
    void add(Vital vital, const std::string& key, double value, Effective effective, const Json& notes,
             const Json& method = nullptr)
    {
        const int occurrence = occurrences_[key]++;
        const std::string id =
            nameBasedUuid(lumitraUuidNamespace(), key + (occurrence > 0 ? ":" + std::to_string(occurrence) : ""));
        Json coding = Json::array();
        if (vital == Vital::Heartrate) {
            coding.push_back({{"system", Fhir::kLoinc}, {"code", Fhir::kHeartRate}, {"display", "Heart rate"}});
        } else {
            coding.push_back({{"system", Fhir::kLoinc},
                              {"code", Fhir::kPulseOximetry},
                              {"display", "Oxygen saturation in Arterial blood by Pulse oximetry"}});
            coding.push_back(
                {{"system", Fhir::kLoinc}, {"code", Fhir::kOxygenSaturation}, {"display", "Oxygen saturation in Arterial blood"}});
        }
        Json observation = {
            {"resourceType", "Observation"},
            {"id", id},
            {"identifier", Json::array({{{"system", Fhir::kUriIdentifier}, {"value", "urn:uuid:" + id}}})},
            {"status", "final"},
            {"category", Json::array({{{"coding", Json::array({{{"system", Fhir::kObservationCategory},
                                                                 {"code", "vital-signs"},
                                                                 {"display", "Vital Signs"}}})},
                                       {"text", "Vital Signs"}}})},
            {"code", {{"coding", coding}, {"text", vital == Vital::Heartrate ? "Heart rate" : "Oxygen saturation"}}},
        };
        if (effective.start == effective.end)
            observation["effectiveDateTime"] = dates_.format(effective.start);
        else
            observation["effectivePeriod"] = {{"start", dates_.format(effective.start)},
                                              {"end", dates_.format(effective.end)}};
        const std::string_view unit = vital == Vital::Heartrate ? Fhir::kPerMinute : Fhir::kPercent;
        observation["valueQuantity"] = {{"value", value},
                                        {"unit", vital == Vital::Heartrate ? "beats/minute" : "%"},
                                        {"system", Fhir::kUcum},
                                        {"code", unit}};
        if (!method.is_null())
            observation["method"] = method;
        observation["device"] = {{"reference", "urn:uuid:" + deviceId_}, {"display", "Lumitra"}};
        if (!notes.empty())
            observation["note"] = notes;
        ids_ += id;
        entries_.push_back({{"fullUrl", "urn:uuid:" + id}, {"resource", std::move(observation)}});
        ++observations_;
    }

    // SDNN or RMSSD of a record: an Observation of its own in ms, coded
    // but not a vital sign (the vital-signs profile lists neither).
    void addVariability(bool sdnn, const std::string& key, double value, platform::foundation::Instant date, const Json& notes)
    {
        const std::string id = nameBasedUuid(lumitraUuidNamespace(), key);
        const Json coding =
            sdnn ? Json{{"system", Fhir::kLoinc},
                        {"code", Fhir::kHrvSdnn},
                        {"display", "R-R interval.standard deviation (Heart rate variability)"}}
                 : Json{{"system", Fhir::kVariabilitySystem},
                        {"code", Fhir::kRmssd},
                        {"display", "Root mean square of successive R-R interval differences (Heart rate variability)"}};
        Json observation = {
            {"resourceType", "Observation"},
            {"id", id},
            {"identifier", Json::array({{{"system", Fhir::kUriIdentifier}, {"value", "urn:uuid:" + id}}})},
            {"status", "final"},
            {"code", {{"coding", Json::array({coding})},
                      {"text", sdnn ? "Heart rate variability (SDNN)" : "Heart rate variability (RMSSD)"}}},
            {"effectiveDateTime", dates_.format(date)},
            {"valueQuantity", {{"value", value}, {"unit", "ms"}, {"system", Fhir::kUcum}, {"code", Fhir::kMilliseconds}}},
            {"device", {{"reference", "urn:uuid:" + deviceId_}, {"display", "Lumitra"}}},
        };
        if (!notes.empty())
            observation["note"] = notes;
        ids_ += id;
        entries_.push_back({{"fullUrl", "urn:uuid:" + id}, {"resource", std::move(observation)}});
        ++observations_;
    }

    FhirExport finish(size_t leftOut)
    {
        FhirExport result;
        result.bundle = {{"resourceType", "Bundle"},
                         {"id", nameBasedUuid(lumitraUuidNamespace(), "bundle:" + ids_)},
                         {"type", "collection"},
                         {"entry", std::move(entries_)}};
        result.observations = observations_;
        result.leftOut = leftOut;
        return result;
    }

private:
    IsoDateTimeFormatter dates_;
    std::string deviceId_;
    std::string ids_;
    Json entries_ = Json::array();
    std::map<std::string, int> occurrences_;
    size_t observations_ = 0;
};

Json labelNotes(const history::MeasurementRecord& record)
{
    Json notes = Json::array();
    for (int label = 0; label < history::kLabelCount; ++label) {
        if (!record.hasLabel(label))
            continue;
        const auto index = static_cast<size_t>(label);
        const std::string name(history::kLabelNames[index]);
        notes.push_back({{"extension", Json::array({{{"url", Fhir::kLabelExtension},
                                                     {"valueCoding", {{"system", Fhir::kLabelSystem},
                                                                      {"code", Fhir::kLabelCodes[index]},
                                                                      {"display", name}}}}})},
                         {"text", name}});
    }
    return notes;
}

// "good" as "Good".
std::string capitalized(std::string_view word)
{
    std::string text(word);
    if (!text.empty())
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

Json calibratedSpo2Method()
{
    return {{"coding", Json::array({{{"system", Fhir::kMethodSystem},
                                     {"code", Fhir::kCalibratedSpo2},
                                     {"display", "SpO2 calibrated for this camera"}}})},
            {"text", "Calibrated for this camera with one reading of a clip oximeter"}};
}

// The labels, then the grade of a graded result.
Json recordNotes(const history::MeasurementRecord& record)
{
    Json notes = labelNotes(record);
    if (record.grade) {
        const std::string code(history::resultGradeKey(*record.grade));
        notes.push_back({{"extension", Json::array({{{"url", Fhir::kGradeExtension},
                                                     {"valueCoding", {{"system", Fhir::kGradeSystem},
                                                                      {"code", code},
                                                                      {"display", capitalized(code)}}}}})},
                         {"text", "Quality grade: " + code}});
    }
    return notes;
}

} // namespace

FhirExport fhirExportOfRecords(const std::vector<history::MeasurementRecord>& records, const platform::foundation::DeviceLocale& locale)
{
    BundleBuilder builder(locale);
    size_t leftOut = 0;
    for (const auto& record : records) {
        const auto& date = record.date;
        const double heartrate = record.heartrate;
        const double spo2 = record.spo2;
        if (!date || !std::isfinite(heartrate) || !std::isfinite(spo2)) {
            ++leftOut;
            continue;
        }
        std::string key = "record:" + std::to_string(platform::foundation::microsecondsSince1970(*date)) + ":" + exactNumber(heartrate) +
                          ":" + exactNumber(spo2) + ":";
        for (int label = 0; label < history::kLabelCount; ++label)
            key += record.hasLabel(label) ? '1' : '0';
        const Json notes = recordNotes(record);
        if (heartrate != 0)
            builder.add(Vital::Heartrate, key + ":heart-rate", heartrate, {*date, *date}, notes);
        if (spo2 != 0)
            builder.add(Vital::Spo2, key + ":oxygen-saturation", spo2, {*date, *date}, notes,
                        record.spo2Calibrated ? calibratedSpo2Method() : Json());
        if (const auto hrv = record.detail ? record.detail->variability() : std::nullopt) {
            Json hrvNotes = notes;
            std::string basis = "From " + std::to_string(hrv->intervals) + " clean beat intervals";
            if (hrv->grade)
                basis += ", graded " + std::string(history::resultGradeKey(*hrv->grade));
            hrvNotes.push_back({{"text", basis}});
            builder.addVariability(true, key + ":sdnn", hrv->sdnn, *date, hrvNotes);
            builder.addVariability(false, key + ":rmssd", hrv->rmssd, *date, hrvNotes);
        }
    }
    return builder.finish(leftOut);
}

FhirExport fhirExportOfSamples(const std::vector<platform::health::HealthSample>& samples, const platform::foundation::DeviceLocale& locale)
{
    BundleBuilder builder(locale);
    size_t leftOut = 0;
    for (const auto& sample : samples) {
        const std::string& type = sample.quantityType.identifier;
        const std::string& unit = sample.quantity.unit.unitString;
        const double value = sample.quantity.value;
        const std::string key = "sample:" + type + ":" + unit + ":" + exactNumber(value) + ":" +
                                std::to_string(platform::foundation::microsecondsSince1970(sample.startDate)) + ":" +
                                std::to_string(platform::foundation::microsecondsSince1970(sample.endDate));
        const Effective effective{sample.startDate, sample.endDate};
        if (!std::isfinite(value) || sample.endDate < sample.startDate) {
            ++leftOut;
        } else if (type == platform::health::kHeartRateType && unit == platform::health::HealthUnit::fromString("count/min").unitString) {
            builder.add(Vital::Heartrate, key, value, effective, Json::array());
        } else if (type == platform::health::kOxygenSaturationType && unit == platform::health::HealthUnit::percent().unitString) {
            // The store keeps a fraction; FHIR's % is a percentage.
            builder.add(Vital::Spo2, key, std::round(value * 100 * 1e6) / 1e6, effective, Json::array());
        } else {
            ++leftOut;
        }
    }
    return builder.finish(leftOut);
}

} // namespace lumitra::exchange
