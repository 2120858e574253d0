/*
 * Checks two things that meet in error messages: the JSON reader, which must refuse oversized, too
 * deep or malformed text and say where, and printable(), which makes text fit to show in a
 * terminal. Parsing gives an optional document and fills an error string that starts with the
 * given name. The limits are tested from both sides, with documents just inside and just outside
 * them.
 */
#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/PrintableText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumitra::platform::foundation {
namespace {

// Gives balanced brackets: nested(3) is "[[[]]]".
std::string nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST(JsonDocument, RefusesWhatCannotBeUsedNamingLineAndColumn)
{
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", "t.json: empty file, expected a JSON document"},
        {" \n\t\n", "t.json: empty file, expected a JSON document"},
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", "t.json: line 3, column 11: "},
        {"{\"a\": [1, 2}", "t.json: line 1, column 12: "},
        {"{\"a\": 1} x", "t.json: line 1, column 10: "},
        {nested(50000), "t.json: line 1, column 65: nested more than 64 levels deep"},
        {"{\"deep\":\n" + nested(70), "t.json: line 2, column 64: nested more than 64 levels deep"},
        {"\"\x1b[31mred\"", "t.json: line 1, column 2: "},
    };
    // More values than a parse may hold: found by the separators, before parsing.
    std::string zeros = "{\"entry\": [0";
    for (int i = 0; i < 20; ++i)
        zeros += ",0";
    zeros += "]}";
    std::string error;
    // The last limit allows 16 values. The object, the array and 15 zeros make 17, and the comma
    // that announces the fifteenth zero is in column 39.
    EXPECT_FALSE(parseJsonDocument(zeros, "t.json", error, JsonLimits{1u << 20, 64, 16}));
    EXPECT_EQ(error, "t.json: line 1, column 39: more than 16 values, more than can be read at once");
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseJsonDocument(c.text, "t.json", error)) << c.text.substr(0, 40);
        // Compares as many characters as the case gives.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << "a control character reaches the terminal";
    }
}

TEST(JsonDocument, ReadsDocumentsWithinItsBounds)
{
    std::string error;
    // brackets inside strings do not nest
    const auto strings = parseJsonDocument("{\"k\": \"" + nested(100) + "\\\"[\"}", "t.json", error);
    ASSERT_TRUE(strings) << error;
    // The escaped quote does not end the string, so the bracket behind it is still text.
    EXPECT_EQ((*strings)["k"], nested(100) + "\"[");
    const auto deepest = parseJsonDocument(nested(64), "t.json", error);
    EXPECT_TRUE(deepest) << error;
    EXPECT_FALSE(parseJsonDocument("[1, 2, 3]", "t.json", error, {.maximumBytes = 8}));
    EXPECT_EQ(error, "t.json: 9 bytes, more than the 8 a JSON document may hold");
}

TEST(JsonDocument, AFileIsNamedByItsPath)
{
    std::string error;
    EXPECT_FALSE(readJsonDocument("/nonexistent/Spo2Settings.json", error));
    EXPECT_EQ(error, "/nonexistent/Spo2Settings.json: no such file");
}

TEST(PrintableText, EscapesEveryControlCharacter)
{
    EXPECT_EQ(printable("plain é text"), "plain é text");
    EXPECT_EQ(printable("a\x1b[2Jb\n\r\t\x7f"), "a\\x1b[2Jb\\n\\r\\t\\x7f");
    // The length is given because a plain literal would end at the NUL.
    EXPECT_EQ(printable(std::string("\0z", 2)), "\\x00z");
}

// What a terminal would act on or a reader could not see, beyond ASCII:
// C1 controls, bytes that are not UTF-8, invisible marks.
TEST(PrintableText, EscapesC1ControlsInvalidUtf8AndInvisibleMarks)
{
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"CSI", "a\xc2\x9b" "2Jb", "a\\u009b2Jb"},
        {"OSC", "\xc2\x9d" "0;title\xc2\x9c", "\\u009d0;title\\u009c"},
        {"byte order mark", "\xef\xbb\xbf" "1e18", "\\ufeff1e18"},
        {"right-to-left override", "a\xe2\x80\xae" "b", "a\\u202eb"},
        {"stray continuation byte", "a\x80z", "a\\x80z"},
        {"cut sequence at the end", "a\xe2\x82", "a\\xe2\\x82"},
        {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"Latin-1 byte", "caf\xe9", "caf\\xe9"},
        {"euro sign and emoji kept", "\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80"},
    };
    for (const auto& [what, text, shown] : cases)
        EXPECT_EQ(printable(text), shown) << what;
}

} // namespace
} // namespace lumitra::platform::foundation
