#include "support/FaqList.h"

#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/Log.h"

#include <optional>

namespace lumitra {
namespace {
std::optional<nlohmann::json>& keptList()
{
    static std::optional<nlohmann::json> list;
    return list;
}

std::string textOf(const nlohmann::json& entry, const char* key)
{
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

std::vector<FaqEntry> faqEntriesOf(const nlohmann::json* list)
{
    std::vector<FaqEntry> entries;
    if (list == nullptr || !list->is_array())
        return entries;
    for (const auto& entry : *list) {
        if (entry.is_object())
            entries.push_back({textOf(entry, "title"), textOf(entry, "text")});
        else
            entries.push_back({});
    }
    return entries;
}

namespace FaqList {

const nlohmann::json* load()
{
    auto& kept = keptList();
    const auto text = platform::foundation::Resources::readFile(platform::foundation::Resources::path("Faq", "json"));
    if (!text) {
        LUMITRA_ERROR("ERROR JSON GAQ");
        kept.reset();
        return nullptr;
    }
    std::string error;
    const auto parsed = platform::foundation::parseJsonDocument(*text, platform::foundation::Resources::path("Faq", "json").string(), error);
    const auto results = parsed && parsed->is_object() ? parsed->find("results") : nlohmann::json::const_iterator();
    if (!parsed || !parsed->is_object() || results == parsed->end()) {
        if (!parsed)
            LUMITRA_ERROR("%s", error.c_str());
        kept.reset();
        return nullptr;
    }
    kept = *results;
    return &*kept;
}

const nlohmann::json* loaded() { return keptList() ? &*keptList() : nullptr; }

} // namespace FaqList
} // namespace lumitra
