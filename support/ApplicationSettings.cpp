/*
 * Loads the application's addresses from a bundled JSON resource into a plain struct.
 * readBundled() finds and reads the file and hands its text to parse(), which picks out the known
 * keys; failures on the way leave fields empty and are not passed to the caller. The release notes
 * address stays a template until releaseNotesLookupAddress() fills it in.
 */
#include "support/ApplicationSettings.h"

#include "platform/foundation/Resources.h"
#include "platform/foundation/Log.h"

#include "platform/foundation/JsonDocument.h"

#include <nlohmann/json.hpp>

namespace lumitra::support {
namespace {
std::string textAt(const nlohmann::json& document, const char* key)
{
    // The type is tested before get(), which throws for a value that is not a string; a number
    // such as 42 therefore reads as empty.
    const auto it = document.find(key);
    return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

ApplicationSettings ApplicationSettings::parse(const std::string& text)
{
    ApplicationSettings settings;
    std::string error;
    const auto parsed = platform::foundation::parseJsonDocument(text, "application settings", error);
    // Keys can be looked up only in an object, so an array or a bare value gives the same empty
    // settings as unreadable text.
    if (!parsed || !parsed->is_object())
        return settings;
    const nlohmann::json& document = *parsed;
    settings.supportAddress = textAt(document, "supportAddress");
    settings.storeIdentifier = textAt(document, "storeIdentifier");
    settings.storePageAddress = textAt(document, "storePageAddress");
    settings.reviewPageAddress = textAt(document, "reviewPageAddress");
    settings.socialPageAddress = textAt(document, "socialPageAddress");
    settings.webSiteAddress = textAt(document, "webSiteAddress");
    settings.releaseNotesAddress = textAt(document, "releaseNotesAddress");
    return settings;
}

ApplicationSettings ApplicationSettings::readBundled()
{
    const auto path = platform::foundation::Resources::path("ApplicationSettings", "json");
    const auto text = platform::foundation::Resources::readFile(path);
    if (!text) {
        LUMITRA_WARNING("cannot read the application settings %s", path.c_str());
        return ApplicationSettings{};
    }
    return parse(*text);
}

std::string ApplicationSettings::releaseNotesLookupAddress() const
{
    std::string address = releaseNotesAddress;
    const std::string placeholder = "{storeIdentifier}";
    // Works on a copy and replaces the first placeholder only. An address without one is returned
    // unchanged.
    if (const auto at = address.find(placeholder); at != std::string::npos)
        address.replace(at, placeholder.size(), storeIdentifier);
    return address;
}

} // namespace lumitra::support
