/*
 * Finds resource files on disk and reads them. Both path lookups build on directory(), which works
 * out the folder afresh on each call, and the localized one falls back to the plain one. The plain
 * path comes back without a check that the file exists, so a missing resource shows only when
 * readFile gives nullopt.
 */
#include "platform/foundation/Resources.h"

#include "platform/foundation/TextFile.h"
#include "platform/foundation/Translation.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace lumitra::platform::foundation {
namespace {

std::filesystem::path besideExecutable()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // The first parent_path drops the program's name, the second its folder: /opt/x/bin/app gives
    // /opt/x/share/lumitra/resources.
    return executable.parent_path().parent_path() / "share" / "lumitra" / "resources";
}

bool isDirectory(const std::filesystem::path& path)
{
    // With an error_code the test answers false on a failure instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

} // namespace

std::filesystem::path Resources::directory()
{
    // Taken as it stands, even when no such folder exists; an empty value counts as unset.
    if (const char* fromEnvironment = std::getenv("LUMITRA_RESOURCES"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    if (auto installed = besideExecutable(); isDirectory(installed))
        return installed;
    if (isDirectory(LUMITRA_BUILD_RESOURCES))
        return LUMITRA_BUILD_RESOURCES;
    return LUMITRA_INSTALL_RESOURCES;
}

std::filesystem::path Resources::path(std::string_view name, std::string_view type)
{
    return directory() / (std::string(name) + "." + std::string(type));
}

std::filesystem::path Resources::localizedPath(std::string_view name, std::string_view type)
{
    if (const std::string language = messageLanguage(); !language.empty()) {
        const auto translated = directory() / (std::string(name) + "." + language + "." + std::string(type));
        std::error_code error;
        if (std::filesystem::is_regular_file(translated, error))
            return translated;
    }
    return path(name, type);
}

std::optional<std::string> Resources::readFile(const std::filesystem::path& file)
{
    std::string error; // a missing resource reads as absent; callers say what that means
    return readWholeFile(file, error);
}

} // namespace lumitra::platform::foundation
