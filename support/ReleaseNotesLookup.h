#pragma once

#include <optional>
#include <string>

namespace lumitra::support {

// The store's record of the newest release: its notes and its version.
struct ReleaseNotesRecord {
    std::string releaseNotes;
    std::string version;
};

// Reads a store lookup answer, {"results": [{"releaseNotes": ..., "version":
// ...}]}. nullopt, with `problem` saying why, when it is not JSON, has no
// result or the first result has no notes.
std::optional<ReleaseNotesRecord> parseReleaseNotesLookup(const std::string& json, std::string* problem = nullptr);

} // namespace lumitra::support
