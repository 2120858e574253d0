#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lumitra {

struct FaqEntry {
    std::string title; // the question
    std::string text;  // the answer
};

// The entries of a FAQ list in order; elements that are not objects read
// with empty texts, as a screen would show them.
std::vector<FaqEntry> faqEntriesOf(const nlohmann::json* list);

namespace FaqList {

// Reads the "Faq" resource once and keeps its "results" value. An unreadable
// resource logs "ERROR JSON GAQ"; it, or a broken one, leaves the list absent.
const nlohmann::json* load();
// The kept list, or nullptr before loading or after a failed load.
const nlohmann::json* loaded();

} // namespace FaqList
} // namespace lumitra
