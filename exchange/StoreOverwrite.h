#pragma once

#include "exchange/StoreBackup.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::exchange {

// What writing `target` would overwrite of the user's stores: the store or one
// of its -wal, -shm, -journal or -closed side files, found by canonical path (so a
// symlinked folder or "./" does not hide it) and by device and inode (so a
// hard link does not either). Nothing when `target` is none of them.
struct OverwrittenStore {
    const StoreFile* store;
    std::string file; // the store's own file that `target` is
};
std::optional<OverwrittenStore> storeOverwrittenBy(const std::vector<StoreFile>& stores, const std::filesystem::path& target);

// "FILE is the history store itself (...); choose a file outside the data folder".
std::string storeOverwriteMessage(const std::filesystem::path& target, const OverwrittenStore& overwritten);

} // namespace lumitra::exchange
