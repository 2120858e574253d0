#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumitra::platform::foundation {

// How much a JSON text from outside may hold. The parsed value is copied,
// compared and printed by recursion, so its nesting must stay shallow.
struct JsonLimits {
    std::size_t maximumBytes = 16u << 20;
    int maximumDepth = 64;
    // Values (counted by their separators); a parsed value costs 50-100 bytes.
    std::size_t maximumValues = 8u << 20;
};

// The 1-based line and column (in bytes) of an offset into a text.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextPosition textPositionOf(std::string_view text, std::size_t offset);

// Parses one JSON document. None, with `error` starting with `name`, when it
// is empty, too large, nested too deep or malformed; the error then gives
// the line and column ("Spo2Settings.json: line 3, column 7: ...").
std::optional<nlohmann::json> parseJsonDocument(std::string_view text, const std::string& name, std::string& error,
                                                const JsonLimits& limits = {});

// The same for a whole file, named by its path; a missing, unreadable or
// oversized file is refused before anything is read.
std::optional<nlohmann::json> readJsonDocument(const std::filesystem::path& file, std::string& error,
                                               const JsonLimits& limits = {});
// The text of such a file, refused as readJsonDocument() refuses it.
std::optional<std::string> readJsonText(const std::filesystem::path& file, std::string& error,
                                        const JsonLimits& limits = {});

} // namespace lumitra::platform::foundation
