/*
 * Makes a unique folder, points the data directory at it and runs a process-wide hook, so that
 * stores opened elsewhere are let go. The destructor runs the hook again before it lifts the
 * override and deletes the folder.
 */
#include "testing/TemporaryDataDirectory.h"

#include "platform/store/DataDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace lumitra::testing {
namespace {

// Built on first use, so a static initialiser in another source file can install the hook before
// main.
std::function<void()>& restartHook()
{
    static std::function<void()> hook;
    return hook;
}

void runRestartHook()
{
    if (restartHook())
        restartHook()();
}

} // namespace

void TemporaryDataDirectory::setRestartHook(std::function<void()> hook) { restartHook() = std::move(hook); }

TemporaryDataDirectory::TemporaryDataDirectory()
{
    // mkdtemp replaces the X characters in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "lumitra-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    DataDirectory::setOverride(path_);
    runRestartHook();
}

TemporaryDataDirectory::~TemporaryDataDirectory()
{
    // The hook runs while the override and the folder still exist.
    runRestartHook();
    DataDirectory::setOverride(std::nullopt);
    // A failed removal is ignored, as a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TemporaryDataDirectory::restart() const { runRestartHook(); }

} // namespace lumitra::testing
