/*
 * Turns a parsed FHIR document, a single Observation or a Bundle, into history records.
 * readFhirResource hands each Observation to readObservation, which checks code, value, unit and
 * date in turn and either appends one Reading, adds a message to contents.problems or counts the
 * observation as ignored. pairedRecords then runs once over the finished list and joins heart rate
 * and SpO2 of the same instant. A bad observation does not stop the others; a document of another
 * resource type, or a Bundle whose entry is not a list, ends the reading early without records.
 */
#include "exchange/FhirCodes.h"
#include "exchange/HistoryFileReader.h"
#include "exchange/IsoDateTime.h"
#include "history/ChartPeriod.h"

#include <algorithm>
#include <map>
#include <optional>

#include "history/MeasurementAnnotation.h"

namespace lumitra::exchange {
namespace {

using Json = nlohmann::json;

enum class Vital { Heartrate, Spo2 };

// One accepted observation before pairing: a single vital with the annotations from its own notes.
// source says where it was found, such as "entry 3", and is handed on to the record.
struct Reading {
    Vital vital;
    double value = 0;
    platform::foundation::Instant date;
    std::array<bool, 7> labels{};
    std::optional<history::ResultGrade> grade;
    std::vector<std::string> customLabels;
    std::string note;
    std::string source;
};

// The user's own label a note carries, if any.
std::optional<std::string> customLabelOf(const Json& note)
{
    if (!note.is_object())
        return std::nullopt;
    const auto extensions = note.find("extension");
    if (extensions == note.end() || !extensions->is_array())
        return std::nullopt;
    // The default Json() is null and equals no string, so a missing member counts as no match
    // instead of throwing.
    for (const auto& extension : *extensions)
        if (extension.is_object() && extension.value("url", Json()) == Fhir::kCustomLabelExtension &&
            extension.value("valueString", Json()).is_string())
            return extension.value("valueString", Json()).get<std::string>();
    return std::nullopt;
}

// A note's text when it is the user's own: no extension of ours on it.
std::optional<std::string> userNoteOf(const Json& note)
{
    // The object check has to come first, because value() throws on other JSON types. The mere
    // presence of an extension rules the note out, whichever one it is.
    if (!note.is_object() || note.contains("extension") || !note.value("text", Json()).is_string())
        return std::nullopt;
    return note.value("text", Json()).get<std::string>();
}

// Which of our two vitals the observation's LOINC codes name, if any.
std::optional<Vital> vitalOf(const Json& observation)
{
    const auto code = observation.find("code");
    if (code == observation.end() || !code->is_object())
        return std::nullopt;
    const auto codings = code->find("coding");
    if (codings == code->end() || !codings->is_array())
        return std::nullopt;
    // The first recognised coding decides. Codings of other systems are skipped, so a local code
    // listed before the LOINC one does no harm; both SpO2 codes lead to the same vital.
    for (const auto& coding : *codings) {
        if (!coding.is_object() || coding.value("system", Json()) != Fhir::kLoinc)
            continue;
        const Json& value = coding.value("code", Json());
        if (value == Fhir::kHeartRate)
            return Vital::Heartrate;
        if (value == Fhir::kPulseOximetry || value == Fhir::kOxygenSaturation)
            return Vital::Spo2;
    }
    return std::nullopt;
}

// The UCUM code of the quantity, else its unit text; empty when it has neither.
std::string unitText(const Json& quantity)
{
    // With code "/min" and unit "beats/minute" this gives "/min". A member that is not a string is
    // passed over, so the unit can still be read beside a malformed code.
    for (const char* key : {"code", "unit"})
        if (const auto found = quantity.find(key); found != quantity.end() && found->is_string())
            return found->get<std::string>();
    return {};
}

// Units are compared as exact text and nothing is converted, so an accepted value keeps its
// number. An SpO2 of 0.97 with unit "1" is refused rather than scaled to 97.
bool unitFits(Vital vital, const std::string& text)
{
    if (text.empty())
        return true; // a value without a unit is taken in the code's usual one
    if (vital == Vital::Spo2)
        return text == "%";
    return text == "/min" || text == "{beats}/min" || text == "{beat}/min" || text == "1/min" ||
           text == "beats/minute" || text == "bpm";
}

// The grade our coding on a note names, if any.
std::optional<history::ResultGrade> gradeOf(const Json& note)
{
    if (!note.is_object())
        return std::nullopt;
    const auto extensions = note.find("extension");
    if (extensions == note.end() || !extensions->is_array())
        return std::nullopt;
    for (const auto& extension : *extensions) {
        if (!extension.is_object() || extension.value("url", Json()) != Fhir::kGradeExtension)
            continue;
        const Json& coding = extension.value("valueCoding", Json());
        if (!coding.is_object() || coding.value("system", Json()) != Fhir::kGradeSystem)
            continue;
        const Json& code = coding.value("code", Json());
        if (code.is_string())
            return history::resultGradeFromKey(code.get<std::string>());
    }
    return std::nullopt;
}

// The label of a note: our coding on it, else its text when that names a label.
std::optional<int> labelOf(const Json& note)
{
    if (!note.is_object())
        return std::nullopt;
    if (const auto extensions = note.find("extension"); extensions != note.end() && extensions->is_array()) {
        for (const auto& extension : *extensions) {
            if (!extension.is_object() || extension.value("url", Json()) != Fhir::kLabelExtension)
                continue;
            const Json& coding = extension.value("valueCoding", Json());
            if (!coding.is_object() || coding.value("system", Json()) != Fhir::kLabelSystem)
                continue;
            // The position in kLabelCodes is used as the label's index in the history, so the two
            // orders have to agree. An unlisted code does not end the search: the remaining
            // extensions and then the note's text are tried.
            const auto found = std::find(Fhir::kLabelCodes.begin(), Fhir::kLabelCodes.end(), coding.value("code", Json()));
            if (found != Fhir::kLabelCodes.end())
                return static_cast<int>(found - Fhir::kLabelCodes.begin());
        }
    }
    const Json& text = note.value("text", Json());
    if (!text.is_string())
        return std::nullopt;
    const auto label = history::parseLabelName(text.get<std::string>());
    if (label && *label >= 0)
        return label;
    return std::nullopt;
}

// The observation's time, looked for in effectiveDateTime, effectiveInstant and then the start of
// effectivePeriod. The first string found is returned unparsed; if it is not a date,
// readObservation reports it and does not try the next member.
std::optional<std::string> effectiveText(const Json& observation)
{
    for (const char* key : {"effectiveDateTime", "effectiveInstant"})
        if (const auto found = observation.find(key); found != observation.end() && found->is_string())
            return found->get<std::string>();
    if (const auto period = observation.find("effectivePeriod"); period != observation.end() && period->is_object())
        if (const auto start = period->find("start"); start != period->end() && start->is_string())
            return start->get<std::string>();
    return std::nullopt;
}

// Each call that returns leaves one trace: a Reading, a problem prefixed with source, or a higher
// ignored count. Whether the observation concerns us is settled first, so one of another kind is
// not reported as a problem.
void readObservation(const Json& observation, const std::string& source, HistoryFileContents& contents,
                     std::vector<Reading>& readings)
{
    const auto vital = vitalOf(observation);
    const Json& status = observation.value("status", Json());
    if (!vital || status == "entered-in-error" || status == "cancelled") {
        ++contents.ignored;
        return;
    }
    const char* name = *vital == Vital::Heartrate ? "heart rate" : "SpO2";
    auto fail = [&](const std::string& problem) { contents.problems.push_back(source + ": " + problem); };
    const auto quantity = observation.find("valueQuantity");
    if (quantity == observation.end() || !quantity->is_object() || !quantity->value("value", Json()).is_number()) {
        fail(std::string(name) + " observation without a valueQuantity number");
        return;
    }
    if (const auto unit = unitText(*quantity); !unitFits(*vital, unit)) {
        fail(std::string(name) + " in " + quotedForMessage(unit) + ", not in " + (*vital == Vital::Heartrate ? "/min" : "%"));
        return;
    }
    const auto when = effectiveText(observation);
    if (!when) {
        fail(std::string(name) + " observation without an effectiveDateTime");
        return;
    }
    std::string problem;
    const auto date = parseIsoDateTime(*when, problem);
    if (!date) {
        fail("effective date " + quotedForMessage(*when) + ": " + problem);
        return;
    }
    // The values are given by position and must follow the order of Reading's fields.
    Reading reading{*vital, quantity->value("value", Json()).get<double>(), *date, {}, std::nullopt, {}, {}, source};
    // recordValueProblem takes both values of a record; the one this observation does not measure
    // is passed as 0, meaning none.
    const std::string valueProblem = *vital == Vital::Heartrate ? recordValueProblem(reading.value, 0)
                                                                : recordValueProblem(0, reading.value);
    if (!valueProblem.empty()) {
        fail(valueProblem);
        return;
    }
    if (const auto notes = observation.find("note"); notes != observation.end() && notes->is_array()) {
        for (const auto& note : *notes) {
            // Each note fills one role, and the order of the tests matters. labelOf also matches
            // by text, so a plain note that reads as a label's name sets that label and does not
            // become a user note. The index it returns must fit the seven flags. Several plain
            // notes are joined with a blank line between them.
            if (const auto label = labelOf(note))
                reading.labels[static_cast<size_t>(*label)] = true;
            else if (const auto grade = gradeOf(note))
                reading.grade = grade;
            else if (auto own = customLabelOf(note))
                reading.customLabels.push_back(std::move(*own));
            else if (auto text = userNoteOf(note))
                reading.note += (reading.note.empty() ? "" : "\n\n") + *text;
        }
    }
    readings.push_back(std::move(reading));
}

// Heart rate and SpO2 taken at the same instant make one record, in the
// order they came; a reading without a partner is a record of its own.
std::vector<ImportedRecord> pairedRecords(const std::vector<Reading>& readings)
{
    // Readings are grouped by microsecond, heart rates first and saturations second in the pair.
    // The map sorts by instant, so order keeps the sequence of first appearance. The pointers
    // refer into readings, which must not change while they are in use.
    std::map<std::int64_t, std::pair<std::vector<const Reading*>, std::vector<const Reading*>>> byInstant;
    std::vector<std::int64_t> order;
    for (const auto& reading : readings) {
        const auto key = platform::foundation::microsecondsSince1970(reading.date);
        auto [slot, inserted] = byInstant.try_emplace(key);
        if (inserted)
            order.push_back(key);
        (reading.vital == Vital::Heartrate ? slot->second.first : slot->second.second).push_back(&reading);
    }
    std::vector<ImportedRecord> records;
    for (const auto key : order) {
        const auto& [heartrates, saturations] = byInstant[key];
        // The i-th heart rate goes with the i-th saturation of the instant. With rates 70 and 72
        // and one saturation of 98, the first record holds 70 and 98 and the second 72 with spo2
        // 0. At least one of the two pointers is set in each round.
        for (size_t i = 0; i < std::max(heartrates.size(), saturations.size()); ++i) {
            const Reading* heartrate = i < heartrates.size() ? heartrates[i] : nullptr;
            const Reading* spo2 = i < saturations.size() ? saturations[i] : nullptr;
            ImportedRecord record;
            record.date = platform::foundation::instantFromMicroseconds(key);
            record.source = (heartrate ? heartrate : spo2)->source;
            for (const Reading* reading : {heartrate, spo2})
                if (reading)
                    for (size_t flag = 0; flag < 7; ++flag)
                        record.labels[flag] = record.labels[flag] || reading->labels[flag];
            // The heart rate's grade wins; the saturation's is used when there is no heart rate or
            // it has no grade.
            record.grade = heartrate && heartrate->grade ? heartrate->grade : spo2 ? spo2->grade : std::nullopt;
            // The note and own labels both observations carry, once; what
            // the history could not keep (another program's long note) is
            // left out rather than the reading.
            const Reading* annotated = heartrate ? heartrate : spo2;
            history::AnnotationRefusal refusal{};
            if (auto labels = history::checkedCustomLabels(annotated->customLabels, refusal))
                record.customLabels = std::move(*labels);
            if (auto note = history::checkedNote(annotated->note, refusal))
                record.note = std::move(*note);
            record.heartrate = heartrate ? heartrate->value : 0;
            record.spo2 = spo2 ? spo2->value : 0;
            records.push_back(std::move(record));
        }
    }
    return records;
}

} // namespace

// The document must be a JSON object, since value() throws on other types. A Bundle without an
// entry member gives no records and no problem.
HistoryFileContents readFhirResource(const nlohmann::json& document)
{
    HistoryFileContents contents;
    contents.format = "FHIR";
    std::vector<Reading> readings;
    const Json& type = document.value("resourceType", Json());
    if (type == "Observation") {
        readObservation(document, "the observation", contents, readings);
    } else if (type == "Bundle") {
        const auto entries = document.find("entry");
        if (entries != document.end() && !entries->is_array()) {
            contents.problems.push_back("the Bundle's \"entry\" is not a list");
            return contents;
        }
        if (entries != document.end()) {
            size_t index = 0;
            for (const auto& entry : *entries) {
                const std::string source = "entry " + std::to_string(++index);
                // An entry that is not an object has nothing to search; its own end() makes the
                // test below treat it like an entry without a resource.
                const auto resource = entry.is_object() ? entry.find("resource") : entry.end();
                if (resource == entry.end() || !resource->is_object()) {
                    contents.problems.push_back(source + ": no resource");
                    continue;
                }
                // Other resources, such as the Device of a Lumitra export, are passed over without
                // adding to the ignored count.
                if (resource->value("resourceType", Json()) == "Observation")
                    readObservation(*resource, source, contents, readings);
            }
        }
    } else {
        contents.problems.push_back("a FHIR " + (type.is_string() ? quotedForMessage(type.get<std::string>()) : "resource") +
                                    ", not a Bundle or an Observation");
        return contents;
    }
    contents.records = pairedRecords(readings);
    return contents;
}

} // namespace lumitra::exchange
