#include "exchange/FhirExport.h"

#include "exchange/FhirCodes.h"
#include "exchange/IsoDateTime.h"
#include "exchange/JsonTextWriter.h"
#include "exchange/NameBasedUuid.h"
#include "history/MeasurementRecord.h"

#include <utility>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <bit>
#include <map>
#include <unordered_map>
#include <string>

namespace lumitra::exchange {
namespace {

using platform::foundation::Instant;

enum class Vital { Heartrate, Spo2, Sdnn, Rmssd };

// A note of an observation: coded by an extension, or only a text when
// `extension` is empty.
struct FhirNote {
    std::string_view extension;
    std::string_view system;
    std::string_view code;
    std::string display;
    std::string text;
};

struct FhirObservation {
    Vital vital = Vital::Heartrate;
    // Names the measured value; a vital sign's key twice (two identical
    // records) is told apart by its occurrence, in history order.
    std::string key;
    double value = 0;
    Instant start;
    Instant end;
    bool calibrated = false; // SpO2 mapped by the camera's calibration
    const std::vector<FhirNote>* notes = nullptr;
};

// What one record or sample gives the bundle. Kept from one to the next,
// so that its lists need no allocation per record.
struct FhirEntries {
    std::vector<FhirNote> notes;
    std::vector<FhirNote> variabilityNotes;
    std::vector<FhirObservation> observations;
    // A history holds few distinct values: each one's key text is made once.
    std::unordered_map<std::uint64_t, std::string> numbers;

    const std::string& exactNumber(double value)
    {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        auto found = numbers.find(bits);
        if (found == numbers.end()) {
            if (numbers.size() > 4096)
                numbers.clear();
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", value);
            found = numbers.emplace(bits, text).first;
        }
        return found->second;
    }

    void clear()
    {
        notes.clear();
        variabilityNotes.clear();
        observations.clear();
    }
    FhirObservation& add(Vital vital, std::string key, double value, Instant start, Instant end,
                         const std::vector<FhirNote>& on)
    {
        auto& observation = observations.emplace_back();
        observation.vital = vital;
        observation.key = std::move(key);
        observation.value = value;
        observation.start = start;
        observation.end = end;
        observation.notes = &on;
        return observation;
    }
};

// "good" as "Good".
std::string capitalized(std::string_view word)
{
    std::string text(word);
    if (!text.empty())
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// The labels, the user's own labels, the grade of a graded result, then the
// user's note.
void addRecordNotes(const history::MeasurementRecord& record, std::vector<FhirNote>& notes)
{
    for (int label = 0; label < history::kLabelCount; ++label) {
        if (!record.hasLabel(label))
            continue;
        const auto index = static_cast<size_t>(label);
        const std::string name(history::kLabelNames[index]);
        notes.push_back({Fhir::kLabelExtension, Fhir::kLabelSystem, Fhir::kLabelCodes[index], name, name});
    }
    for (const std::string& name : record.customLabels)
        notes.push_back({Fhir::kCustomLabelExtension, {}, {}, name, name});
    if (record.grade) {
        const std::string_view code = history::resultGradeKey(*record.grade);
        notes.push_back({Fhir::kGradeExtension, Fhir::kGradeSystem, code, capitalized(code),
                         "Quality grade: " + std::string(code)});
    }
    if (!record.note.empty())
        notes.push_back({{}, {}, {}, {}, record.note});
}

// Whether a record goes into the bundle (it has a date and values that are
// numbers), and whether it gives any observation.
bool exported(const history::MeasurementRecord& record)
{
    return record.date && std::isfinite(record.heartrate) && std::isfinite(record.spo2);
}
bool observed(const history::MeasurementRecord& record)
{
    return record.heartrate != 0 || record.spo2 != 0 || (record.detail && record.detail->variability());
}

// An exported record's observations; their notes only `withNotes` (the
// ids need none).
void recordEntries(const history::MeasurementRecord& record, FhirEntries& entries, bool withNotes)
{
    entries.clear();
    const auto& date = record.date;
    const double heartrate = record.heartrate;
    const double spo2 = record.spo2;
    std::string key = "record:" + std::to_string(platform::foundation::microsecondsSince1970(*date)) + ":" +
                      entries.exactNumber(heartrate) + ":" + entries.exactNumber(spo2) + ":";
    for (int label = 0; label < history::kLabelCount; ++label)
        key += record.hasLabel(label) ? '1' : '0';
    if (withNotes)
        addRecordNotes(record, entries.notes);
    if (heartrate != 0)
        entries.add(Vital::Heartrate, key + ":heart-rate", heartrate, *date, *date, entries.notes);
    if (spo2 != 0)
        entries.add(Vital::Spo2, key + ":oxygen-saturation", spo2, *date, *date, entries.notes).calibrated =
            record.spo2Calibrated;
    if (const auto hrv = record.detail ? record.detail->variability() : std::nullopt) {
        if (withNotes) {
            entries.variabilityNotes = entries.notes;
            std::string basis = "From " + std::to_string(hrv->intervals) + " clean beat intervals";
            if (hrv->grade)
                basis += ", graded " + std::string(history::resultGradeKey(*hrv->grade));
            entries.variabilityNotes.push_back({{}, {}, {}, {}, std::move(basis)});
        }
        entries.add(Vital::Sdnn, key + ":sdnn", hrv->sdnn, *date, *date, entries.variabilityNotes);
        entries.add(Vital::Rmssd, key + ":rmssd", hrv->rmssd, *date, *date, entries.variabilityNotes);
    }
}

// A health sample's observation; false for one left out.
bool sampleEntries(const platform::health::HealthSample& sample, FhirEntries& entries)
{
    entries.clear();
    const std::string& type = sample.quantityType.identifier;
    const std::string& unit = sample.quantity.unit.unitString;
    const double value = sample.quantity.value;
    if (!std::isfinite(value) || sample.endDate < sample.startDate)
        return false;
    const auto key = [&] {
        return "sample:" + type + ":" + unit + ":" + entries.exactNumber(value) + ":" +
               std::to_string(platform::foundation::microsecondsSince1970(sample.startDate)) + ":" +
               std::to_string(platform::foundation::microsecondsSince1970(sample.endDate));
    };
    if (type == platform::health::kHeartRateType && unit == platform::health::HealthUnit::fromString("count/min").unitString)
        entries.add(Vital::Heartrate, key(), value, sample.startDate, sample.endDate, entries.notes);
    else if (type == platform::health::kOxygenSaturationType && unit == platform::health::HealthUnit::percent().unitString)
        // The store keeps a fraction; FHIR's % is a percentage.
        entries.add(Vital::Spo2, key(), std::round(value * 100 * 1e6) / 1e6, sample.startDate, sample.endDate,
                    entries.notes);
    else
        return false;
    return true;
}

// The observations' ids. Two entries of the same key can only have the same
// start; only keys whose start may be shared are counted, so that a long
// history needs no table of its keys.
class ObservationIds {
public:
    explicit ObservationIds(std::vector<std::int64_t> sharedStarts) : sharedStarts_(std::move(sharedStarts)) {}

    std::string idOf(const FhirObservation& observation)
    {
        // The variability's keys were never told apart.
        const bool vital = observation.vital == Vital::Heartrate || observation.vital == Vital::Spo2;
        int occurrence = 0;
        if (vital && std::binary_search(sharedStarts_.begin(), sharedStarts_.end(),
                                        platform::foundation::microsecondsSince1970(observation.start)))
            occurrence = occurrences_[observation.key]++;
        NameBasedUuid uuid(lumitraUuidNamespace());
        uuid.add(observation.key);
        if (occurrence > 0)
            uuid.add(":" + std::to_string(occurrence));
        return uuid.finish();
    }

private:
    std::vector<std::int64_t> sharedStarts_;
    std::map<std::string, int> occurrences_;
};

const std::string& deviceId()
{
    static const std::string id = nameBasedUuid(lumitraUuidNamespace(), "device:lumitra");
    return id;
}

// An instant's text, formatted once for the observations of one record.
class EffectiveDates {
public:
    explicit EffectiveDates(const platform::foundation::DeviceLocale& locale) : dates_(locale) {}
    const std::string& format(Instant instant)
    {
        if (!last_ || *last_ != instant) {
            last_ = instant;
            text_ = dates_.format(instant);
        }
        return text_;
    }

private:
    IsoDateTimeFormatter dates_;
    std::optional<Instant> last_;
    std::string text_;
};

void writeCoding(JsonTextWriter& json, std::string_view system, std::string_view code, std::string_view display)
{
    json.beginObject();
    json.key("system").value(system);
    json.key("code").value(code);
    json.key("display").value(display);
    json.endObject();
}

void writeIdentifier(JsonTextWriter& json, const std::string& id)
{
    json.key("id").value(id);
    json.key("identifier").beginArray();
    json.beginObject();
    json.key("system").value(Fhir::kUriIdentifier);
    json.key("value").value("urn:uuid:" + id);
    json.endObject();
    json.endArray();
}

void writeNotes(JsonTextWriter& json, const std::vector<FhirNote>& notes)
{
    if (notes.empty())
        return;
    json.key("note").beginArray();
    for (const FhirNote& note : notes) {
        json.beginObject();
        if (!note.extension.empty()) {
            json.key("extension").beginArray();
            json.beginObject();
            json.key("url").value(note.extension);
            // A coded note names its code; an own label has none, only its name.
            if (note.system.empty()) {
                json.key("valueString").value(note.display);
            } else {
                json.key("valueCoding");
                writeCoding(json, note.system, note.code, note.display);
            }
            json.endObject();
            json.endArray();
        }
        json.key("text").value(note.text);
        json.endObject();
    }
    json.endArray();
}

void writeDeviceReference(JsonTextWriter& json)
{
    json.key("device").beginObject();
    json.key("reference").value("urn:uuid:" + deviceId());
    json.key("display").value("Lumitra");
    json.endObject();
}

void writeValue(JsonTextWriter& json, double value, std::string_view unit, std::string_view code)
{
    json.key("valueQuantity").beginObject();
    json.key("value").value(value);
    json.key("unit").value(unit);
    json.key("system").value(Fhir::kUcum);
    json.key("code").value(code);
    json.endObject();
}

void writeVitalSign(JsonTextWriter& json, const FhirObservation& observation, EffectiveDates& dates)
{
    const bool heartrate = observation.vital == Vital::Heartrate;
    json.key("status").value("final");
    json.key("category").beginArray();
    json.beginObject();
    json.key("coding").beginArray();
    writeCoding(json, Fhir::kObservationCategory, "vital-signs", "Vital Signs");
    json.endArray();
    json.key("text").value("Vital Signs");
    json.endObject();
    json.endArray();
    json.key("code").beginObject();
    json.key("coding").beginArray();
    if (heartrate) {
        writeCoding(json, Fhir::kLoinc, Fhir::kHeartRate, "Heart rate");
    } else {
        writeCoding(json, Fhir::kLoinc, Fhir::kPulseOximetry, "Oxygen saturation in Arterial blood by Pulse oximetry");
        writeCoding(json, Fhir::kLoinc, Fhir::kOxygenSaturation, "Oxygen saturation in Arterial blood");
    }
    json.endArray();
    json.key("text").value(heartrate ? "Heart rate" : "Oxygen saturation");
    json.endObject();
    if (observation.start == observation.end) {
        json.key("effectiveDateTime").value(dates.format(observation.start));
    } else {
        json.key("effectivePeriod").beginObject();
        json.key("start").value(dates.format(observation.start));
        json.key("end").value(dates.format(observation.end));
        json.endObject();
    }
    writeValue(json, observation.value, heartrate ? "beats/minute" : "%", heartrate ? Fhir::kPerMinute : Fhir::kPercent);
    if (observation.calibrated) {
        json.key("method").beginObject();
        json.key("coding").beginArray();
        writeCoding(json, Fhir::kMethodSystem, Fhir::kCalibratedSpo2, "SpO2 calibrated for this camera");
        json.endArray();
        json.key("text").value("Calibrated for this camera with one reading of a clip oximeter");
        json.endObject();
    }
}

// SDNN or RMSSD of a record: an Observation of its own in ms, coded but not
// a vital sign (the vital-signs profile lists neither).
void writeVariability(JsonTextWriter& json, const FhirObservation& observation, EffectiveDates& dates)
{
    const bool sdnn = observation.vital == Vital::Sdnn;
    json.key("status").value("final");
    json.key("code").beginObject();
    json.key("coding").beginArray();
    if (sdnn)
        writeCoding(json, Fhir::kLoinc, Fhir::kHrvSdnn, "R-R interval.standard deviation (Heart rate variability)");
    else
        writeCoding(json, Fhir::kVariabilitySystem, Fhir::kRmssd,
                    "Root mean square of successive R-R interval differences (Heart rate variability)");
    json.endArray();
    json.key("text").value(sdnn ? "Heart rate variability (SDNN)" : "Heart rate variability (RMSSD)");
    json.endObject();
    json.key("effectiveDateTime").value(dates.format(observation.start));
    writeValue(json, observation.value, "ms", Fhir::kMilliseconds);
}

void writeObservation(JsonTextWriter& json, const FhirObservation& observation, const std::string& id, EffectiveDates& dates)
{
    json.beginObject();
    json.key("fullUrl").value("urn:uuid:" + id);
    json.key("resource").beginObject();
    json.key("resourceType").value("Observation");
    writeIdentifier(json, id);
    if (observation.vital == Vital::Heartrate || observation.vital == Vital::Spo2)
        writeVitalSign(json, observation, dates);
    else
        writeVariability(json, observation, dates);
    writeDeviceReference(json);
    writeNotes(json, *observation.notes);
    json.endObject();
    json.endObject();
}

void writeDevice(JsonTextWriter& json)
{
    json.beginObject();
    json.key("fullUrl").value("urn:uuid:" + deviceId());
    json.key("resource").beginObject();
    json.key("resourceType").value("Device");
    writeIdentifier(json, deviceId());
    json.key("manufacturer").value("Lumitra");
    json.key("deviceName").beginArray();
    json.beginObject();
    json.key("name").value("Lumitra");
    json.key("type").value("user-friendly-name");
    json.endObject();
    json.endArray();
    json.key("type").beginObject();
    json.key("text").value("Heart rate and SpO2 from a fingertip on the camera lens");
    json.endObject();
    json.endObject();
    json.endObject();
}

// Each record's or sample's entries, in order, to each visitor in turn;
// false when they could not be read.
using EntryVisitor = std::function<void(const FhirEntries& entries)>;
using EntrySource = std::function<bool(std::span<const EntryVisitor> rounds)>;

// The starts that may be shared by two or more entries (of different
// records or samples), gathered entry by entry without keeping every start:
// a history is mostly in date order, and there an entry that shares a start
// comes right after one with it. An entry earlier than one before it is
// kept aside with its start, so that any start met twice is among those
// gathered (some never met twice too, which only costs a look-up).
class SharedStarts {
public:
    void add(std::int64_t start)
    {
        if (!latest_ || start > *latest_)
            latest_ = start;
        else
            candidates_.push_back(start); // the latest's again, or one out of order
    }
    std::vector<std::int64_t> sorted()
    {
        std::sort(candidates_.begin(), candidates_.end());
        candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
        return std::move(candidates_);
    }

private:
    std::optional<std::int64_t> latest_;
    std::vector<std::int64_t> candidates_;
};

// Three rounds: the starts entries share, the observations' ids for the
// bundle's id, and then the bundle.
bool writeBundle(const EntrySource& source, const platform::foundation::DeviceLocale& locale, ExportStream& out,
                 FhirExportCounts& counts)
{
    SharedStarts starts;
    std::optional<std::vector<std::int64_t>> shared; // once the first round is done
    const auto sharedStarts = [&]() -> const std::vector<std::int64_t>& {
        if (!shared)
            shared = starts.sorted();
        return *shared;
    };
    std::optional<ObservationIds> ids;
    NameBasedUuid bundleId(lumitraUuidNamespace()); // the digest of every observation's id
    bundleId.add("bundle:");
    JsonTextWriter json(out);
    EffectiveDates dates(locale);
    bool begun = false;
    const auto begin = [&] {
        begun = true;
        json.beginObject();
        json.key("resourceType").value("Bundle");
        json.key("id").value(bundleId.finish());
        json.key("type").value("collection");
        json.key("entry").beginArray();
        writeDevice(json);
        ids.emplace(sharedStarts()); // counted afresh for the bundle's own ids
    };
    counts = {};
    const std::vector<EntryVisitor> rounds = {
        [&](const FhirEntries& entries) {
            starts.add(platform::foundation::microsecondsSince1970(entries.observations.front().start));
        },
        [&](const FhirEntries& entries) {
            if (!ids)
                ids.emplace(sharedStarts());
            for (const auto& observation : entries.observations)
                bundleId.add(ids->idOf(observation));
        },
        [&](const FhirEntries& entries) {
            if (!begun)
                begin();
            for (const auto& observation : entries.observations) {
                writeObservation(json, observation, ids->idOf(observation), dates);
                ++counts.observations;
            }
        },
    };
    if (!source(rounds))
        return false;
    if (!begun)
        begin();
    json.endArray();
    json.endObject();
    json.raw("\n");
    return json.flush();
}

} // namespace

RecordSource recordSourceOfStore(StoreRead read, size_t& visited)
{
    return [read = std::move(read), &visited](std::span<const RecordVisitor> rounds) {
        std::vector<history::HistoryStore::RecordVisit> visits;
        for (const auto& round : rounds)
            visits.push_back([&](history::MeasurementRecord&& record) {
                visited += &round == &rounds.front() ? 1 : 0;
                round(record);
            });
        return read(visits);
    };
}

bool writeFhirExportOfRecords(const RecordSource& records, const platform::foundation::DeviceLocale& locale,
                              ExportStream& out, FhirExportCounts& counts)
{
    size_t leftOut = 0;
    const auto source = [&](std::span<const EntryVisitor> rounds) {
        std::vector<RecordVisitor> visitors;
        for (size_t round = 0; round < rounds.size(); ++round)
            visitors.push_back([&, round, entries = FhirEntries()](const history::MeasurementRecord& record) mutable {
                if (!exported(record)) {
                    leftOut += round == 0 ? 1 : 0;
                    return;
                }
                if (!observed(record))
                    return;
                // The first round asks only for the record's date.
                if (round == 0) {
                    entries.clear();
                    entries.add(Vital::Heartrate, {}, 0, *record.date, *record.date, entries.notes);
                } else {
                    recordEntries(record, entries, round + 1 == rounds.size());
                }
                rounds[round](entries);
            });
        return records(visitors);
    };
    const bool written = writeBundle(source, locale, out, counts);
    counts.leftOut = leftOut;
    return written;
}

bool writeFhirExportOfSamples(const std::vector<platform::health::HealthSample>& samples,
                              const platform::foundation::DeviceLocale& locale, ExportStream& out, FhirExportCounts& counts)
{
    size_t leftOut = 0;
    const auto source = [&](std::span<const EntryVisitor> rounds) {
        FhirEntries entries;
        for (size_t round = 0; round < rounds.size(); ++round)
            for (const auto& sample : samples) {
                if (sampleEntries(sample, entries))
                    rounds[round](entries);
                else
                    leftOut += round == 0 ? 1 : 0;
            }
        return true;
    };
    const bool written = writeBundle(source, locale, out, counts);
    counts.leftOut = leftOut;
    return written;
}

FhirExport fhirExportOfRecords(const std::vector<history::MeasurementRecord>& records, const platform::foundation::DeviceLocale& locale)
{
    StringExportStream text;
    FhirExport exported;
    writeFhirExportOfRecords(
        [&](std::span<const RecordVisitor> rounds) {
            for (const RecordVisitor& visit : rounds)
                for (const auto& record : records)
                    visit(record);
            return true;
        },
        locale, text, exported.counts);
    exported.text = text.take();
    return exported;
}

FhirExport fhirExportOfSamples(const std::vector<platform::health::HealthSample>& samples, const platform::foundation::DeviceLocale& locale)
{
    StringExportStream text;
    FhirExport exported;
    writeFhirExportOfSamples(samples, locale, text, exported.counts);
    exported.text = text.take();
    return exported;
}

} // namespace lumitra::exchange
