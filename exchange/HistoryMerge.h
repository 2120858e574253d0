#pragma once

#include "exchange/ImportedRecord.h"
#include "history/HistoryStore.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace lumitra::exchange {

struct MergedHistory {
    std::vector<history::HistoryInsertion> insertions; // in history order
    size_t alreadyPresent = 0; // in the history before, or earlier in the file
};

// Where the imported records go in the stored history (nullopt: a stored
// item that no longer decodes): each new record before the first stored
// record that is later than it; stored records keep their order, and an
// item that no longer decodes stays where it is. A record that is already
// present (same date, values and labels; to the second, the whole number and
// without labels for a rounded one) is not added again.
MergedHistory mergeIntoHistory(const std::vector<std::optional<history::MeasurementRecord>>& stored,
                               std::vector<ImportedRecord> incoming);

} // namespace lumitra::exchange
