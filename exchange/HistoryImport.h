#pragma once

#include "platform/foundation/DeviceLocale.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::exchange {


// Far beyond any history's export (10,000 records of FHIR are ~15 MB).
constexpr std::uintmax_t kMaxImportBytes = 256u * 1024 * 1024;

struct HistoryImportOptions {
    // Import what can be read and leave out the entries that cannot, instead
    // of importing nothing.
    bool skipBad = false;
};

struct HistoryImportResult {
    bool succeeded = false;
    std::string format;   // "CSV", "JSON", "FHIR"
    size_t read = 0;      // records read from the file
    size_t added = 0;
    size_t alreadyPresent = 0;
    size_t ignored = 0;   // readable entries that are not heart rate or SpO2
    std::vector<std::string> problems; // entries that cannot be read
    std::string error;    // why nothing was imported, when it was not
    bool badFile = false; // the error lies in the file, not in the store
};

// Reads an export (our CSV, our JSON, FHIR R4) and merges its records into
// the history in `defaults` in one transaction. Nothing is written when any entry cannot
// be read (unless skipBad), when the file cannot be read at all, or when
// the write fails.
HistoryImportResult importHistoryFile(history::UserDefaults& defaults, const std::filesystem::path& file,
                                      const HistoryImportOptions& options,
                                      const platform::foundation::DeviceLocale& locale);

// The same for an export already read, such as standard input's; `name`
// stands for it in the messages.
HistoryImportResult importHistoryText(history::UserDefaults& defaults, const std::string& contents, const std::string& name,
                                      const HistoryImportOptions& options,
                                      const platform::foundation::DeviceLocale& locale);

} // namespace lumitra::exchange
