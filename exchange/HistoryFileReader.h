#pragma once

#include "exchange/ImportedRecord.h"
#include "platform/foundation/DeviceLocale.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::exchange {

// What an export file holds, whichever of our formats it is in.
struct HistoryFileContents {
    std::string format; // "CSV", "JSON", "FHIR"; empty when it is none of them
    std::vector<ImportedRecord> records;
    // One line per entry that cannot be read, naming the line or entry and
    // what is wrong with it.
    std::vector<std::string> problems;
    // Entries that are readable but not ours to import (FHIR observations of
    // other codes, entered-in-error ones).
    size_t ignored = 0;
};

// Tells the format by the contents: our CSV export (dates in the user's time
// zone and calendar), our JSON export, or FHIR R4 JSON (a Bundle or a single
// Observation; heart rate and SpO2 by LOINC code, from any source).
HistoryFileContents readHistoryFile(std::string_view contents, const platform::foundation::DeviceLocale& locale);

HistoryFileContents readHistoryCsv(std::string_view contents, const platform::foundation::DeviceLocale& locale);
HistoryFileContents readHistoryJsonExport(const nlohmann::json& document);
HistoryFileContents readFhirResource(const nlohmann::json& document);

// Text from the file for a message: in single quotes, cut after 40
// characters, control characters as \xNN so that none reaches a terminal.
std::string quotedForMessage(std::string_view text);

// Why the values cannot be a record's; empty when they can.
std::string recordValueProblem(double heartrate, double spo2);

} // namespace lumitra::exchange
