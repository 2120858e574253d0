/*
 * Picks the data folder from the environment and falls back to a path under the home directory; it
 * only computes the path and creates nothing.
 */
#include "platform/store/DataDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace lumitra::platform::store {
namespace {

std::filesystem::path homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

} // namespace

std::filesystem::path DataDirectory::defaultPath()
{
    if (const char* fromEnvironment = std::getenv("LUMITRA_DATA_DIR"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    // A relative path is passed over, since it would make the folder depend on the working
    // directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "lumitra";
    return homeDirectory() / ".local" / "share" / "lumitra";
}

} // namespace lumitra::platform::store
