#pragma once

#include <filesystem>
#include <new>

namespace lumitra::platform::store {

// Holds an exclusive lock on a folder while a store in it is checked, set up,
// moved aside or closed, so that two processes never do it at once.
class FolderLock {
public:
    // Throws std::filesystem::filesystem_error when the folder cannot be opened.
    explicit FolderLock(const std::filesystem::path& folder);
    // Without throwing: held() tells whether the lock was taken.
    FolderLock(const std::filesystem::path& folder, std::nothrow_t);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

} // namespace lumitra::platform::store
