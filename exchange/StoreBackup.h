#pragma once

#include "platform/foundation/Instant.h"
#include "platform/store/SqliteStoreFile.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::exchange {

// One of the user's store files and what it must look like.
struct StoreFile {
    std::string name; // "defaults.sqlite": its name in a backup
    const platform::store::SqliteStoreFormat* format;
    std::filesystem::path path;
};

// The settings store (with the history) and the health store of a data directory.
std::vector<StoreFile> storeFilesIn(const std::filesystem::path& dataDirectory);

struct BackupResult {
    bool succeeded = false;
    std::string error;
};

// Writes one file holding a consistent copy of each store, taken with
// SQLite's online backup API, so other processes may go on using them. A
// store that does not exist yet is backed up as an empty one. The file
// appears only when complete; one of the stores themselves is refused as
// the target.
BackupResult backupStores(const std::vector<StoreFile>& stores, const std::filesystem::path& target);

// What a backup holds, to say before restoring it.
struct BackupSummary {
    bool readable = false; // a Lumitra backup whose history reads
    std::string error;     // why not, naming the file
    std::optional<platform::foundation::Instant> takenAt;
    size_t records = 0;    // measurements in its history
};

// Looks into a backup without changing anything.
BackupSummary describeBackup(const std::filesystem::path& source);

struct RestoreResult {
    bool succeeded = false;
    std::string error;
    std::vector<std::filesystem::path> keptAside; // the stores as they were before
    bool badBackup = false; // the backup failed its checks; nothing was changed
};

// Replaces each store's contents with its copy in the backup, after checking
// the backup and every copy in it (integrity, application id, version,
// tables); nothing is changed when any check fails. The stores as they were
// are first copied aside under a dated name ("defaults-before-restore-
// 2024-05-01-102233.sqlite"). Open connections of other processes see the
// restored contents.
RestoreResult restoreStores(const std::vector<StoreFile>& stores, const std::filesystem::path& source);

} // namespace lumitra::exchange
