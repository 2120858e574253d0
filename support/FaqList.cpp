/*
 * Reads the localized questions and answers in two steps: load() returns the raw "results" value
 * of the JSON file, and faqEntriesOf() turns it into entries. load() does not check that the value
 * is a list; faqEntriesOf() does, and gives no entries otherwise.
 */
#include "support/FaqList.h"

#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/Log.h"


namespace lumitra::support {
namespace {
std::string textOf(const nlohmann::json& entry, const char* key)
{
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

std::vector<FaqEntry> faqEntriesOf(const std::optional<nlohmann::json>& list)
{
    std::vector<FaqEntry> entries;
    if (!list || !list->is_array())
        return entries;
    for (const auto& entry : *list) {
        // An element that is not an object becomes an empty entry, so that entries keep the
        // positions they have in the list.
        if (entry.is_object())
            entries.push_back({textOf(entry, "title"), textOf(entry, "text")});
        else
            entries.push_back({});
    }
    return entries;
}

namespace FaqList {

std::optional<nlohmann::json> load()
{
    const auto text = platform::foundation::Resources::readFile(platform::foundation::Resources::localizedPath("Faq", "json"));
    if (!text) {
        LUMITRA_ERROR("ERROR JSON GAQ");
        return std::nullopt;
    }
    std::string error;
    const auto parsed = platform::foundation::parseJsonDocument(*text, platform::foundation::Resources::localizedPath("Faq", "json").string(), error);
    const auto results = parsed && parsed->is_object() ? parsed->find("results") : nlohmann::json::const_iterator();
    // The order matters: end() may be asked only of a parsed object, and the iterator is a mere
    // placeholder otherwise.
    if (!parsed || !parsed->is_object() || results == parsed->end()) {
        if (!parsed)
            LUMITRA_ERROR("%s", error.c_str());
        return std::nullopt;
    }
    return *results;
}

} // namespace FaqList
} // namespace lumitra::support
