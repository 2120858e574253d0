#pragma once

#include <filesystem>

namespace lumitra {

// A new, empty data directory under the system's temporary folder, put in
// force (with the standard user defaults reopened there) for as long as the
// object lives; afterwards the previous data directory is in force again and
// the folder is removed with everything stored in it. Throws
// std::filesystem::filesystem_error when no folder can be made.
class FreshDataDirectory {
public:
    FreshDataDirectory();
    ~FreshDataDirectory();
    FreshDataDirectory(const FreshDataDirectory&) = delete;
    FreshDataDirectory& operator=(const FreshDataDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace lumitra
