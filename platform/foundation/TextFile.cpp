/*
 * Reads a file into a string in one go, after checking that it is a regular file.
 */
#include "platform/foundation/TextFile.h"

#include <fstream>
#include <sstream>

namespace lumitra {

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string& error)
{
    std::error_code fsError;
    if (!std::filesystem::is_regular_file(file, fsError)) {
        error = file.string() + (std::filesystem::exists(file, fsError) ? ": not a regular file" : ": no such file");
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = file.string() + ": cannot be opened for reading";
        return std::nullopt;
    }
    std::ostringstream contents;
    // An empty file makes this insertion set failbit on contents, which is not tested, so the
    // result is an empty string and not a failure.
    contents << stream.rdbuf();
    if (stream.bad()) {
        error = file.string() + ": read error";
        return std::nullopt;
    }
    return contents.str();
}

} // namespace lumitra
