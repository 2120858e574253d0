// The evaluation's recording finder, over a small tree of files the input
// describes: NAME NUL, a 16-bit little-endian length, the contents; repeated.
// Names are cut to letters, digits, '.', '_', '-' and '/', so that every
// file stays inside the tree.
#include "FuzzSupport.h"

#include "evaluation/RecordingFinder.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    const auto tree = fuzz::scratchDirectory() / "tree";
    std::filesystem::remove_all(tree);
    std::filesystem::create_directories(tree);
    const std::string bytes = fuzz::bytesOf(data, size);
    std::size_t at = 0;
    for (int files = 0; at < bytes.size() && files < 8; ++files) {
        const auto nameEnd = std::min(bytes.find('\0', at), bytes.size());
        std::string name;
        for (const char c : bytes.substr(at, nameEnd - at))
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '/')
                name += c;
        at = nameEnd + 1;
        std::size_t length = 0;
        if (at + 2 <= bytes.size())
            length = static_cast<unsigned char>(bytes[at]) | static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
        at = std::min(at + 2, bytes.size());
        const std::string contents = bytes.substr(at, length);
        at = std::min(at + length, bytes.size());
        if (name.empty() || name.find("..") != std::string::npos || name.size() > 100)
            continue;
        const auto file = tree / std::filesystem::path(name).relative_path();
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        std::ofstream(file, std::ios::binary) << contents;
    }
    const auto found = evaluation::findRecordings({tree});
    for (const auto& problem : found.problems)
        if (problem.empty())
            fuzz::fail("a problem without words");
    return 0;
}
