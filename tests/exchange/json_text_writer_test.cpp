/*
 * Compares the text that JsonTextWriter streams, call by call, with what nlohmann's dump(2) gives
 * for the same document. A recursive helper turns a parsed document into begin, key, value and end
 * calls, so any sample can be sent through the writer. Further tests cover a whole tree passed as
 * one value, text that is not valid UTF-8, and a stream that refuses data.
 */
#include "exchange/JsonTextWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace lumitra::exchange {
namespace {

using Json = nlohmann::ordered_json;

// Writes `json` through the writer's calls, as an export does.
void writeThrough(JsonTextWriter& writer, const Json& json)
{
    // The order of the number checks matters: is_number() is also true for integers, and an
    // integer sent as a double would come out as 1.0 where dump writes 1. Keys keep their order
    // because Json is the ordered variant.
    if (json.is_object()) {
        writer.beginObject();
        for (const auto& [key, value] : json.items()) {
            writer.key(key);
            writeThrough(writer, value);
        }
        writer.endObject();
    } else if (json.is_array()) {
        writer.beginArray();
        for (const auto& value : json)
            writeThrough(writer, value);
        writer.endArray();
    } else if (json.is_string()) {
        writer.value(json.get<std::string>());
    } else if (json.is_boolean()) {
        writer.value(json.get<bool>());
    } else if (json.is_number_integer()) {
        writer.value(json.get<std::int64_t>());
    } else if (json.is_number()) {
        writer.value(json.get<double>());
    } else {
        writer.null();
    }
}

// The streamed text is what dump(2) makes of the same document, byte for
// byte, also for what an export may hold one day (user text, odd numbers).
TEST(JsonTextWriterTest, WritesWhatDumpWritesOfTheSameDocument)
{
    const Json documents[] = {
        Json::object(),
        Json::array(),
        Json::parse(R"({"a": [], "b": {}, "c": [[], [{}]], "d": null})"),
        Json::parse(R"({"format": "x", "records": [{"hr": 72.0, "labels": [true, false]}, {"hr": 0.1}]})"),
        Json{{"text", "quote \" backslash \\ slash / tab \t line\nfeed \r \b \f \x01 \x1f \x7f"}},
        Json{{"utf8", "Grüße, 心拍"}, {"key with ünïcode", 1}},
        Json{{"numbers", {0.0, -0.0, 1e-7, 1e21, 123456789012345678.0, 0.30000001192092896, 97.5,
                          std::numeric_limits<double>::max(), -3}}},
        Json{{"ints", {0, -1, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}}},
    };
    for (const Json& document : documents) {
        SCOPED_TRACE(document.dump());
        StringExportStream text;
        {
            // The inner scope destroys the writer before the text is compared. There is no flush()
            // call here, so whatever is still buffered has to reach the stream on destruction.
            JsonTextWriter writer(text);
            writeThrough(writer, document);
        }
        EXPECT_EQ(text.text(), document.dump(2));
    }
}

TEST(JsonTextWriterTest, ATreeIsLaidOutInPlaceAndBadUtf8IsReplacedNotFatal)
{
    const Json inner = Json::parse(R"({"pulse": [0.5, 1], "hrv": null})");
    const Json whole = {{"records", {{{"detail", inner}}}}};
    StringExportStream text;
    {
        JsonTextWriter writer(text);
        writer.beginObject();
        writer.key("records").beginArray();
        writer.beginObject();
        // A tree handed over whole must be indented from the current depth, not from the margin,
        // to match dump of the full document.
        writer.key("detail").value(inner);
        writer.endObject();
        writer.endArray();
        // The literal is split because b is a hex digit and would otherwise be read as part of the
        // escape. The byte 0xff becomes U+FFFD, the three bytes ef bf bd expected below.
        writer.key("bad").value(std::string("a\xff" "b"));
        writer.endObject();
    }
    Json expected = whole;
    expected["bad"] = "a\xef\xbf\xbd" "b";
    EXPECT_EQ(text.text(), expected.dump(2));
}

// A stream that fails is told once; nothing more is handed to it.
TEST(JsonTextWriterTest, AFailedStreamIsReported)
{
    struct Refusing final : ExportStream {
        int calls = 0;
        bool write(std::string_view) override
        {
            ++calls;
            return false;
        }
    } refusing;
    JsonTextWriter writer(refusing);
    writer.beginArray();
    for (int i = 0; i < 20000; ++i)
        writer.value("a longer piece of text to fill the buffer");
    // Calls after the failure stay harmless but reach no stream, and flush() reports the failure
    // without trying the write again.
    writer.endArray();
    EXPECT_FALSE(writer.flush());
    EXPECT_EQ(refusing.calls, 1);
}

} // namespace
} // namespace lumitra::exchange
