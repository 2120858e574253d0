#pragma once

#include <filesystem>
#include <string>

namespace lumitra::cli {

// Standard input kept in a private file of its own, for the readers that
// need a file rather than a stream (a video is sought in, a backup is a
// database); removed with this.
class StandardInputFile {
public:
    StandardInputFile() = default;
    ~StandardInputFile();
    StandardInputFile(const StandardInputFile&) = delete;
    StandardInputFile& operator=(const StandardInputFile&) = delete;

    // Copies all of standard input; false with `error` when it cannot be read
    // or kept (a full disk).
    bool keep(std::string& error);
    const std::filesystem::path& path() const { return file_; }
    // `message` with the kept file named as the user named it: "standard input".
    std::string named(std::string message) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

} // namespace lumitra::cli
