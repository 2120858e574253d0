#pragma once

#include <filesystem>
#include <vector>

namespace lumitra::platform::store {

// One process's use of a store file, from open to close, kept in small files
// beside it so that an open knows when the integrity check buys something.
// Each session holds a lock on a mark of its own ("defaults.sqlite-open-PID-N")
// and removes it when it closes; a mark nobody holds is a session that ended
// uncleanly. A clean close that leaves no such mark behind records how it left
// the files ("defaults.sqlite-closed": file, size and modification time of the
// database and its journal, program and SQLite versions). An open checks the
// store unless it finds no unclean mark and the files and versions exactly as
// recorded: a session killed while others ran, a power cut, another program,
// a copied file or a new version all make it check.
// Every step is best effort: where the marks cannot be kept, every open checks.
class StoreSession {
public:
    // With the folder's lock held.
    explicit StoreSession(std::filesystem::path store);
    ~StoreSession();
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;

    bool needsCheck() const { return needsCheck_; }
    // The store passed its check, needed none or is new: unclean marks are forgotten and a
    // clean close may record the files. With the folder's lock held.
    void knownSound();
    // The store was found damaged in use: this session records nothing.
    void foundDamaged() { sound_ = false; }
    // After the database connection has been closed.
    void closed(bool cleanly);

    static std::filesystem::path recordOf(const std::filesystem::path& store);

private:
    std::vector<std::filesystem::path> uncleanMarks() const;

    std::filesystem::path store_;
    std::filesystem::path mark_;
    // Found on opening; only these were covered by the check.
    std::vector<std::filesystem::path> uncleanAtOpen_;
    int markDescriptor_ = -1;
    int owner_ = 0; // the process
    bool needsCheck_ = true;
    bool sound_ = false;
    bool ended_ = false;
};

} // namespace lumitra::platform::store
