#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace lumitra::platform::foundation {

// Where the application's resources are read from: LUMITRA_RESOURCES when
// set, else the installed resources beside the executable, else the source
// tree's resources folder of this build.
class Resources {
public:
    static std::filesystem::path directory();
    // The file of a named resource of a type, e.g. ("Faq", "json").
    static std::filesystem::path path(std::string_view name, std::string_view type);
    // The resource in the language the user's messages are in ("Faq.de.json")
    // where there is one, else the resource itself.
    static std::filesystem::path localizedPath(std::string_view name, std::string_view type);

    // Reads a whole file; nullopt when it is missing or unreadable.
    static std::optional<std::string> readFile(const std::filesystem::path& file);
};

} // namespace lumitra::platform::foundation
