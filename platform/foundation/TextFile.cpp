#include "platform/foundation/TextFile.h"

#include <fstream>
#include <iterator>

namespace lumitra::platform::foundation {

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
    // In one go into a string of the file's size, rather than into a buffer
    // that grows as it fills and is copied once more at the end.
    std::string contents;
    const auto size = std::filesystem::file_size(file, fsError);
    contents.resize(fsError ? 0 : static_cast<std::size_t>(size));
    stream.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    contents.resize(static_cast<std::size_t>(stream.gcount()));
    if (stream) // it grew meanwhile
        contents.append(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        error = file.string() + ": read error";
        return std::nullopt;
    }
    return contents;
}

} // namespace lumitra::platform::foundation
