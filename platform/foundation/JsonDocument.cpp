/*
 * Turns JSON text or files into nlohmann values and refuses what breaks the limits before the
 * parser sees it. readJsonDocument() gets its text from readJsonText() and passes it to
 * parseJsonDocument(), which checks size, then blankness, then structure, and parses last. Each
 * failure comes back as an empty optional, with the message in error.
 */
#include "platform/foundation/JsonDocument.h"

#include "platform/foundation/PrintableText.h"
#include "platform/foundation/TextFile.h"

#include <new>

namespace lumitra::platform::foundation {
namespace {

std::string at(const std::string& name, std::string_view text, std::size_t offset)
{
    const auto position = textPositionOf(text, offset);
    return name + ": line " + std::to_string(position.line) + ", column " + std::to_string(position.column) + ": ";
}

// A broken limit: the byte offset where it broke, and the reason without a position, which the
// caller puts in front.
struct StructureProblem {
    std::size_t offset;
    std::string reason;
};

// Outside strings: the first bracket that opens one level too many, or the
// separator past the most values the document may hold.
std::optional<StructureProblem> structureProblem(std::string_view text, const JsonLimits& limits)
{
    // Only counts, and does not check that brackets pair up; a stray closing bracket may take the
    // depth below zero, and the parser refuses such text later.
    int depth = 0;
    // Starts at one for the document itself; each opening bracket and each comma adds one. "[1,2]"
    // gives 3, the array and its two numbers, while "[]" gives 2, one more than it holds.
    std::size_t values = 1;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so \" does not end a string, while in
            // "a\\" the second backslash is the skipped one and the quote closes it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 64, the 65th bracket open at once is refused.
            if (++depth > limits.maximumDepth)
                return StructureProblem{i, "nested more than " + std::to_string(limits.maximumDepth) + " levels deep"};
            ++values;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',') {
            ++values;
        }
        if (values > limits.maximumValues)
            return StructureProblem{i, "more than " + std::to_string(limits.maximumValues) +
                                           " values, more than can be read at once"};
    }
    return std::nullopt;
}

// nlohmann's message without its "[json.exception...] parse error at line L, column C: " prefix.
std::string reason(const nlohmann::json::parse_error& error)
{
    std::string text = error.what();
    // Searching from "column" passes over any earlier colon. Without that word the search starts
    // at npos and finds nothing, so the message stays whole.
    const auto colon = text.find(": ", text.find("column"));
    if (colon != std::string::npos)
        text = text.substr(colon + 2);
    return text;
}

} // namespace

TextPosition textPositionOf(std::string_view text, std::size_t offset)
{
    TextPosition position;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
    }
    return position;
}

std::optional<nlohmann::json> parseJsonDocument(std::string_view text, const std::string& name, std::string& error,
                                                const JsonLimits& limits)
{
    // Checked here as well as in readJsonText(), because the text may not come from a file and the
    // file's size may not have been known.
    if (text.size() > limits.maximumBytes) {
        error = name + ": " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(limits.maximumBytes) + " a JSON document may hold";
        return std::nullopt;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        error = name + ": empty file, expected a JSON document";
        return std::nullopt;
    }
    // Runs before the parser so that no memory is spent on values of a document that will be
    // refused.
    if (const auto problem = structureProblem(text, limits)) {
        error = at(name, text, problem->offset) + problem->reason;
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& parseError) {
        // byte is the 1-based position of the last character read
        const std::size_t offset = parseError.byte > 0 ? parseError.byte - 1 : 0;
        // The parser's message can quote the offending input, so it goes through printable()
        // before it joins the error.
        error = at(name, text, offset) + printable(reason(parseError));
        return std::nullopt;
    } catch (const nlohmann::json::exception& other) {
        // This handler must follow the one for parse_error, which derives from this type and
        // carries the byte position that is absent here.
        error = name + ": " + printable(other.what());
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        error = name + ": too large to read in the memory there is";
        return std::nullopt;
    }
}

std::optional<std::string> readJsonText(const std::filesystem::path& file, std::string& error,
                                        const JsonLimits& limits)
{
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    // A failed size query is not reported here; reading goes ahead, and readWholeFile() deals with
    // the file.
    if (!sizeError && size > limits.maximumBytes) {
        error = file.string() + ": " + std::to_string(size) + " bytes, more than the " +
                std::to_string(limits.maximumBytes) + " a JSON document may hold";
        return std::nullopt;
    }
    return readWholeFile(file, error);
}

std::optional<nlohmann::json> readJsonDocument(const std::filesystem::path& file, std::string& error,
                                               const JsonLimits& limits)
{
    const auto text = readJsonText(file, error, limits);
    if (!text)
        return std::nullopt;
    return parseJsonDocument(*text, file.string(), error, limits);
}

} // namespace lumitra::platform::foundation
