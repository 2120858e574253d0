#pragma once

#include <filesystem>
#include <functional>

namespace lumitra::testing {

// A fresh, empty data directory for one test: installed as the data
// directory (with the standard user defaults reopened there) and removed
// again afterwards.
class TemporaryDataDirectory {
public:
    TemporaryDataDirectory();
    ~TemporaryDataDirectory();
    TemporaryDataDirectory(const TemporaryDataDirectory&) = delete;
    TemporaryDataDirectory& operator=(const TemporaryDataDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path defaultsFile() const { return path_ / "defaults.sqlite"; }
    // Closes and reopens the standard user defaults, as a restart would.
    void restart() const;

    // What closes the stores opened in the data directory; the history
    // layer's kit installs the user defaults' reset.
    static void setRestartHook(std::function<void()> hook);

private:
    std::filesystem::path path_;
};

} // namespace lumitra::testing
