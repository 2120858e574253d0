#pragma once

#include <filesystem>

namespace lumitra::testing {

// A fresh, empty data directory for one test, removed again afterwards;
// whatever keeps files there is handed its path (see TestContext).
class TemporaryDataDirectory {
public:
    TemporaryDataDirectory();
    ~TemporaryDataDirectory();
    TemporaryDataDirectory(const TemporaryDataDirectory&) = delete;
    TemporaryDataDirectory& operator=(const TemporaryDataDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path defaultsFile() const { return path_ / "defaults.sqlite"; }

private:
    std::filesystem::path path_;
};

} // namespace lumitra::testing
