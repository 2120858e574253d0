#pragma once

#include <filesystem>
#include <string>

namespace lumitra::evaluation {

// A new folder of this user's alone under the system's temporary folder,
// removed with everything in it when the object goes. Throws
// std::filesystem::filesystem_error when none can be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace lumitra::evaluation
