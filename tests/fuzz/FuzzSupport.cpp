/*
 * Gives fuzz targets a way to stop on a broken check, a test for messages, and one temporary
 * folder per process with user defaults inside it. The folder is made at the first request, and
 * scratchDefaults() makes that request itself, so no set-up call is needed. A normal exit removes
 * the folder; fail() aborts, which skips exit handlers and leaves it behind.
 */
#include "FuzzSupport.h"

#include "history/UserDefaults.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace lumitra::fuzz {

void fail(const char* what, std::string_view detail)
{
    std::fprintf(stderr, "invariant broken: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void expectPrintable(const std::string& message, std::string_view prefix)
{
    if (message.empty())
        fail("a refusal without a message");
    if (!message.starts_with(prefix))
        fail("the message does not name the input", message);
    // Without the cast, bytes of UTF-8 text could count as negative and be refused.
    for (const char c : message)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n')
            fail("a control character in a message", message);
}

namespace {

// The same name each time in one process, so that the exit handler needs
// nothing that may already be destroyed.
std::filesystem::path scratchPath()
{
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return base / ("lumitra-fuzz-" + std::to_string(::getpid()));
}

} // namespace

const std::filesystem::path& scratchDirectory()
{
    static const std::filesystem::path directory = [] {
        auto path = scratchPath();
        // An aborted process with the same id may have left files here.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchPath(), ignored);
        });
        return path;
    }();
    return directory;
}

history::UserDefaults& scratchDefaults()
{
    static const auto defaults = history::UserDefaults::openIn(scratchDirectory() / "data");
    return *defaults;
}

} // namespace lumitra::fuzz
