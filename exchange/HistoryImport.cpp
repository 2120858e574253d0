/*
 * Takes an export to the stored history in a fixed order: size check, reading, judging the
 * problems, then one insert whose callback merges against the records the store hands it. Each
 * step that fails returns with error set and succeeded still false. badFile starts out true and is
 * cleared just before the store is used, so a caller can tell a bad file from a failed write.
 */
#include "exchange/HistoryImport.h"

#include "exchange/HistoryFileReader.h"
#include "exchange/HistoryMerge.h"
#include "history/HistoryStore.h"
#include "history/UserDefaults.h"
#include "platform/foundation/TextFile.h"

#include <system_error>

namespace lumitra::exchange {
HistoryImportResult importHistoryFile(history::UserDefaults& defaults, const std::filesystem::path& file,
                                      const HistoryImportOptions& options, const platform::foundation::DeviceLocale& locale)
{
    HistoryImportResult result;
    result.badFile = true;
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    // A failed size query does not end the import: the read below still gets its try and supplies
    // the message.
    if (!sizeError && size > kMaxImportBytes) {
        result.error = file.string() + " is " + std::to_string(size / (1024 * 1024)) +
                       " MB, more than any history export; nothing was imported";
        return result;
    }
    std::string readError;
    const auto contents = platform::foundation::readWholeFile(file, readError);
    if (!contents) {
        result.error = readError;
        return result;
    }
    return importHistoryText(defaults, *contents, file.string(), options, locale);
}

HistoryImportResult importHistoryText(history::UserDefaults& defaults, const std::string& contents,
                                      const std::string& name, const HistoryImportOptions& options,
                                      const platform::foundation::DeviceLocale& locale)
{
    HistoryImportResult result;
    result.badFile = true;
    HistoryFileContents read = readHistoryFile(contents, locale);
    result.format = read.format;
    result.read = read.records.size();
    result.ignored = read.ignored;
    result.problems = std::move(read.problems);
    // An export with neither records nor problems passes and succeeds with nothing added. Problems
    // without a single record are refused here even with skipBad, as there is no rest to import.
    if (read.format.empty() || (read.records.empty() && !result.problems.empty())) {
        result.error = name + " cannot be read as a history export; nothing was imported";
        return result;
    }
    if (!result.problems.empty() && !options.skipBad) {
        result.error = std::to_string(result.problems.size()) + " of the entries in " + name +
                       " cannot be read; nothing was imported (--skip-bad imports the rest)";
        return result;
    }

    result.badFile = false;
    // Declared outside the callback because the counts are needed after the insert. The callback
    // returns a copy of the insertions, so merged keeps its own for the size below.
    MergedHistory merged;
    std::string writeError;
    const bool written = history::HistoryStore(defaults)
                             .insert(
                                 [&](const std::vector<std::optional<history::MeasurementRecord>>& stored) {
                                     // Merging inside the callback places the records against the
                                     // list the store passes in, and the insertion indexes refer
                                     // to that list.
                                     merged = mergeIntoHistory(stored, read.records);
                                     return merged.insertions;
                                 },
                                 writeError);
    if (!written) {
        result.error = "the history could not be written, nothing was imported: " + writeError;
        return result;
    }
    result.added = merged.insertions.size();
    result.alreadyPresent = merged.alreadyPresent;
    result.succeeded = true;
    return result;
}

} // namespace lumitra::exchange
