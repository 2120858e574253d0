/*
 * Reads the first entry of a store lookup answer in steps and leaves at the first one that fails,
 * with a fixed reason for the caller. Missing notes fail the whole reading; a missing version just
 * stays empty.
 */
#include "support/ReleaseNotesLookup.h"

#include "platform/foundation/JsonDocument.h"

#include <nlohmann/json.hpp>

namespace lumitra::support {
namespace {

// `problem` may be null and is written only on failure, so a caller should read it only beside
// nullopt.
std::optional<ReleaseNotesRecord> failing(std::string* problem, const char* why)
{
    if (problem)
        *problem = why;
    return std::nullopt;
}

} // namespace

std::optional<ReleaseNotesRecord> parseReleaseNotesLookup(const std::string& json, std::string* problem)
{
    std::string error;
    const auto parsed = platform::foundation::parseJsonDocument(json, "the answer", error);
    if (!parsed || !parsed->is_object())
        return failing(problem, "the answer is not a JSON object");
    const nlohmann::json& document = *parsed;
    const auto results = document.find("results");
    // The check for an empty array must come before index 0 is taken, because nlohmann leaves
    // indexing a const array out of range undefined.
    if (results == document.end() || !results->is_array() || results->empty())
        return failing(problem, "the answer has no \"results\"");
    const auto& first = (*results)[0];
    if (!first.is_object())
        return failing(problem, "the first result is not an object");
    const auto notes = first.find("releaseNotes");
    if (notes == first.end() || !notes->is_string())
        return failing(problem, "the first result has no \"releaseNotes\"");
    ReleaseNotesRecord record;
    record.releaseNotes = notes->get<std::string>();
    if (const auto version = first.find("version"); version != first.end() && version->is_string())
        record.version = version->get<std::string>();
    return record;
}

} // namespace lumitra::support
