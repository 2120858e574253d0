#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace lumitra::support {

struct FaqEntry {
    std::string title; // the question
    std::string text;  // the answer
};

// The entries of a FAQ list in order (none without a list); elements that
// are not objects read with empty texts, as a screen would show them.
std::vector<FaqEntry> faqEntriesOf(const std::optional<nlohmann::json>& list);

namespace FaqList {

// Reads the "Faq" resource and gives its "results" value, for the run's
// context to keep. An unreadable resource logs "ERROR JSON GAQ"; it, or a
// broken one, gives none.
std::optional<nlohmann::json> load();

} // namespace FaqList
} // namespace lumitra::support
