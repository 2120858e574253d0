/*
 * Replaces the contents of several stores as one step, with a marker file as the turning point.
 * switchStores syncs the staged files, puts the marker in place and calls complete;
 * finishCutSwitch calls the same complete when it finds a marker, and otherwise discards what was
 * staged. Before the marker's rename no store has been touched; after it the copying can be
 * repeated until it succeeds.
 */
#include "platform/store/StoreSwitch.h"

#include "platform/store/SqliteCopy.h"
#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace lumitra::platform::store {
namespace {

constexpr const char* kMarkerName = "stores-switching";
constexpr const char* kStagedSuffix = ".switching";

std::filesystem::path markerIn(const std::filesystem::path& folder) { return folder / kMarkerName; }

std::system_error errnoError(const std::string& what)
{
    return std::system_error(errno, std::generic_category(), what);
}

// Also used on folders: a read-only descriptor is enough for fsync, and syncing the folder is what
// makes a rename or removal in it last through a power cut.
void syncFile(const std::filesystem::path& file)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw errnoError("cannot sync " + file.string());
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!synced)
        throw errnoError("cannot sync " + file.string());
}

// The store names the marker lists, one a line.
std::vector<std::string> namesIn(const std::filesystem::path& marker)
{
    std::vector<std::string> names;
    std::ifstream in(marker);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.find('/') == std::string::npos)
            names.push_back(line);
    return names;
}

void copyInto(const std::filesystem::path& staged, const std::filesystem::path& store)
{
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    // A failed open can still leave a handle that must be closed, and closing a null one does
    // nothing, so this serves every exit.
    const auto close = [&] {
        sqlite3_close(from);
        sqlite3_close(to);
    };
    int result = sqlite3_open_v2(staged.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_open_v2(store.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        const std::string detail = sqlite3_errstr(result);
        close();
        throw SqliteError(result, "switching " + store.string() + ": " + detail);
    }
    // Other processes may have the store open, so the copy waits for their locks.
    sqlite3_busy_timeout(to, static_cast<int>(std::chrono::milliseconds(kSqliteCopyPatience).count()));
    try {
        copySqliteDatabase(from, to, "switching " + store.string());
    } catch (...) {
        close();
        throw;
    }
    close();
}

// Copies what is staged into the stores the marker names, then removes the
// staged files and the marker. Copying again after a cut gives the same.
void complete(const std::filesystem::path& folder)
{
    for (const auto& name : namesIn(markerIn(folder))) {
        const auto store = folder / name;
        const auto staged = stagedFileOf(store);
        // Staged files are removed only after all copies are done, so one missing here was copied
        // by an earlier run that was cut while removing.
        if (std::filesystem::exists(staged))
            copyInto(staged, store);
    }
    // A second loop, so that no staged file goes before every copy has succeeded. The marker goes
    // last: without it, finishCutSwitch would discard the staged files still there.
    for (const auto& name : namesIn(markerIn(folder)))
        std::filesystem::remove(stagedFileOf(folder / name));
    std::filesystem::remove(markerIn(folder));
    syncFile(folder);
}

} // namespace

std::filesystem::path stagedFileOf(const std::filesystem::path& store)
{
    // "defaults.sqlite" is staged in "defaults.sqlite.switching"; finishCutSwitch finds leftovers
    // by that ending.
    return std::filesystem::path(store.string() + kStagedSuffix);
}

void switchStores(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& stores)
{
    // The new contents must be on disk before a marker can promise them.
    for (const auto& store : stores)
        syncFile(stagedFileOf(store));
    const auto marker = markerIn(folder);
    const auto partial = std::filesystem::path(marker.string() + ".partial");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        for (const auto& store : stores)
            out << store.filename().string() << "\n";
        if (!out.flush())
            throw errnoError("cannot write " + partial.string());
    }
    // Synced before the rename, so that the marker's final name never stands for a half-written
    // list.
    syncFile(partial);
    std::filesystem::rename(partial, marker);
    syncFile(folder);
    complete(folder);
}

bool switchIsPending(const std::filesystem::path& folder)
{
    std::error_code missing;
    return std::filesystem::exists(markerIn(folder), missing);
}

void finishCutSwitch(const std::filesystem::path& folder)
{
    std::error_code missing;
    if (std::filesystem::exists(markerIn(folder), missing)) {
        complete(folder);
        return;
    }
    // Staged but never switched: the stores are all as they were.
    std::filesystem::remove(std::filesystem::path(markerIn(folder).string() + ".partial"), missing);
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        if (entry.path().filename().string().ends_with(kStagedSuffix))
            std::filesystem::remove(entry.path(), missing);
}

} // namespace lumitra::platform::store
