// The readers of our exports (CSV, JSON, FHIR) and the merge of what they
// read into a history: any bytes give records within range or named
// problems, messages hold no control characters, and merging the records
// into an empty history adds each one or finds it already there.
#include "FuzzSupport.h"

#include "exchange/HistoryFileReader.h"
#include "exchange/HistoryMerge.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    static const platform::foundation::DeviceLocale locale{"en_US", "Europe/Berlin"};
    const auto read = exchange::readHistoryFile(fuzz::bytesOf(data, size), locale);
    for (const auto& problem : read.problems)
        fuzz::expectPrintable(problem, "");
    if (read.format.empty() && !read.records.empty())
        fuzz::fail("records from a file of no format");
    for (const auto& record : read.records) {
        if (!exchange::recordValueProblem(record.heartrate, record.spo2).empty())
            fuzz::fail("a record out of range", record.source);
        if (record.source.empty())
            fuzz::fail("a record that names no line or entry");
    }
    const auto merged = exchange::mergeIntoHistory({}, read.records);
    if (merged.insertions.size() + merged.alreadyPresent != read.records.size())
        fuzz::fail("the merge lost or invented a record");
    std::vector<std::optional<history::MeasurementRecord>> history;
    for (const auto& insertion : merged.insertions) {
        if (insertion.before != 0)
            fuzz::fail("a record placed beyond an empty history");
        history.push_back(insertion.record);
    }
    const auto again = exchange::mergeIntoHistory(history, read.records);
    if (!again.insertions.empty())
        fuzz::fail("merging the same records twice changed the history");
    return 0;
}
