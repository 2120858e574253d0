#pragma once

#include "exchange/ImportedRecord.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lumitra {

struct MergedHistory {
    std::vector<std::string> items; // the encoded records, as the store keeps them
    size_t added = 0;
    size_t alreadyPresent = 0; // in the history before, or earlier in the file
};

// The stored history with the imported records merged in by date: each new
// record goes before the first stored record that is later than it, stored
// records keep their order, and an item that no longer decodes stays where
// it is. A record that is already present (same date, values and labels; to
// the second, the whole number and without labels for a rounded one) is not
// added again.
MergedHistory mergeIntoHistory(const std::vector<std::string>& storedItems, std::vector<ImportedRecord> incoming);

} // namespace lumitra
