/*
 * Turns a parsed JSON export into records, checking the envelope first and then each entry by
 * itself. A wrong format, version or record list ends the reading with one problem; a faulty entry
 * adds one line and is skipped, and the importer decides whether the others may still go in. An
 * entry joins the records at the end of its checks, so a rejected one leaves nothing behind but
 * its problem.
 */
#include "exchange/HistoryFileReader.h"

#include "exchange/DetailJson.h"
#include "exchange/HistoryJsonExport.h"
#include "exchange/IsoDateTime.h"
#include "history/MeasurementAnnotation.h"

#include <algorithm>

namespace lumitra::exchange {

HistoryFileContents readHistoryJsonExport(const nlohmann::json& document)
{
    HistoryFileContents contents;
    // Set before the envelope is checked; the importer still refuses a file that fails there,
    // since it has a problem and no records.
    contents.format = "JSON";
    // A missing key yields null, which differs from the expected text and so fails like a wrong
    // one.
    if (document.value("format", nlohmann::json()) != kHistoryJsonFormat) {
        contents.problems.push_back(std::string("\"format\" is not \"") + kHistoryJsonFormat + "\"");
        return contents;
    }
    const auto& version = document.value("version", nlohmann::json());
    // A missing version is null and fails here, as does 1.0, which JSON parses as a floating-point
    // number. The type test has to come before get().
    if (!version.is_number_integer() || version.get<long long>() < 1) {
        contents.problems.push_back("\"version\" is not a whole number from 1");
        return contents;
    }
    if (version.get<long long>() > kHistoryJsonVersion) {
        contents.problems.push_back("version " + version.dump() + " is newer than this Lumitra reads (" +
                                    std::to_string(kHistoryJsonVersion) + ")");
        return contents;
    }
    const auto records = document.find("records");
    if (records == document.end() || !records->is_array()) {
        contents.problems.push_back("\"records\" is missing or not a list");
        return contents;
    }
    size_t index = 0;
    for (const auto& entry : *records) {
        // Counts from 1 and moves on before any check, so skipped entries keep their number: if
        // the second of three is bad, the last is still "record 3".
        const std::string source = "record " + std::to_string(++index);
        // Notes the problem but does not leave the entry; each call needs its own continue.
        auto fail = [&](const std::string& problem) { contents.problems.push_back(source + ": " + problem); };
        if (!entry.is_object()) {
            fail("not an object");
            continue;
        }
        const auto date = entry.find("date");
        const auto heartrate = entry.find("hr");
        const auto spo2 = entry.find("spo2");
        const auto labels = entry.find("labels");
        if (date == entry.end() || !date->is_string()) {
            fail("\"date\" is missing or not a text");
            continue;
        }
        // Whole numbers are accepted as well, so 72 and 72.0 read the same.
        if (heartrate == entry.end() || !heartrate->is_number() || spo2 == entry.end() || !spo2->is_number()) {
            fail("\"hr\" or \"spo2\" is missing or not a number");
            continue;
        }
        // The exact size matters beyond the message: the loop below indexes seven elements, and a
        // const JSON array does not check its bounds.
        if (labels == entry.end() || !labels->is_array() || labels->size() != 7) {
            fail("\"labels\" is missing or not a list of 7 booleans");
            continue;
        }
        ImportedRecord record;
        record.source = source;
        std::string problem;
        const auto instant = parseIsoDateTime(date->get<std::string>(), problem);
        if (!instant) {
            fail("\"date\" " + quotedForMessage(date->get<std::string>()) + ": " + problem);
            continue;
        }
        record.date = *instant;
        record.heartrate = heartrate->get<double>();
        record.spo2 = spo2->get<double>();
        // A continue inside the label loop would move to the next label, not the next entry, so
        // the result is carried out in this flag.
        bool labelsRead = true;
        for (size_t flag = 0; flag < 7; ++flag) {
            if (!(*labels)[flag].is_boolean()) {
                labelsRead = false;
                break;
            }
            record.labels[flag] = (*labels)[flag].get<bool>();
        }
        if (!labelsRead) {
            fail("\"labels\" is missing or not a list of 7 booleans");
            continue;
        }
        // A grade this version does not know is no grade, not a fault.
        if (const auto grade = entry.find("grade"); grade != entry.end() && grade->is_string())
            record.grade = history::resultGradeFromKey(grade->get<std::string>());
        // The mark is kept for a real SpO2 value alone: with "spo2" 0, which means none, true
        // becomes false. A value that is not a boolean is passed over.
        if (const auto calibrated = entry.find("spo2Calibrated"); calibrated != entry.end() && calibrated->is_boolean())
            record.spo2Calibrated = calibrated->get<bool>() && record.spo2 > 0;
        if (const auto names = entry.find("customLabels"); names != entry.end()) {
            std::vector<std::string> given;
            // Each element is checked first because converting a list with a non-text in it to
            // strings would throw. The array test precedes it, so a null or an object is refused
            // as well.
            const bool texts = names->is_array() && std::all_of(names->begin(), names->end(), [](const auto& name) {
                return name.is_string();
            });
            // The checker wants somewhere to put its reason; the message below covers the possible
            // ones together, so it is not read.
            history::AnnotationRefusal refusal{};
            const auto checked = texts ? history::checkedCustomLabels(names->get<std::vector<std::string>>(), refusal)
                                       : std::nullopt;
            if (!checked) {
                fail("\"customLabels\" is not a list of own labels (texts of at most " +
                     std::to_string(history::kCustomLabelMaxCharacters) + " characters, none a label's name, none twice)");
                continue;
            }
            record.customLabels = *checked;
        }
        // Unlike a grade of the wrong type, a "note" that is present but not a text rejects the
        // whole entry, null included.
        if (const auto note = entry.find("note"); note != entry.end()) {
            history::AnnotationRefusal refusal{};
            const auto checked = note->is_string() ? history::checkedNote(note->get<std::string>(), refusal) : std::nullopt;
            if (!checked) {
                fail("\"note\" is not a note (a text of at most " + std::to_string(history::kNoteMaxCharacters) +
                     " characters)");
                continue;
            }
            record.note = *checked;
        }
        if (const auto valueProblem = recordValueProblem(record.heartrate, record.spo2); !valueProblem.empty()) {
            fail(valueProblem);
            continue;
        }
        // Null counts as no detail here, whereas null for "note" or "customLabels" is a fault.
        if (const auto detail = entry.find("detail"); detail != entry.end() && !detail->is_null()) {
            std::string detailProblem;
            auto read = measurementDetailFromJson(*detail, detailProblem);
            if (!read) {
                fail(detailProblem);
                continue;
            }
            // Shared and const, so copies of the record made during the merge point to the same
            // detail.
            record.detail = std::make_shared<const history::MeasurementDetail>(std::move(*read));
        }
        contents.records.push_back(std::move(record));
    }
    return contents;
}

} // namespace lumitra::exchange
