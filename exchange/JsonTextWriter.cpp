/*
 * Builds indented JSON text from begin, key, value and end calls, gathers it in a buffer and hands
 * it to the stream in large pieces. Values, keys and opening brackets go through beforeValue(),
 * which settles commas and line breaks from the stack of open containers and the flag that a key
 * was just written. Begin and end calls must pair up, as closing pops that stack.
 */
#include "exchange/JsonTextWriter.h"

#include <bit>
#include <charconv>

namespace lumitra::exchange {
namespace {
constexpr size_t kFlushAt = 1 << 15;
constexpr size_t kNumbersKept = 4096;
} // namespace

bool JsonTextWriter::flush()
{
    // A failure is remembered: later text is dropped instead of written, so the buffer does not
    // grow and the stream gets no text with a gap in it.
    if (!buffer_.empty() && !failed_)
        failed_ = !out_.write(buffer_);
    buffer_.clear();
    return !failed_;
}

void JsonTextWriter::newLine(size_t depth)
{
    buffer_ += '\n';
    buffer_.append(2 * depth, ' ');
}

void JsonTextWriter::beforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (filled_.empty())
        return;
    // Inside [1, 2] the second number gets a comma, a line break and two spaces, because the first
    // one set the array's flag.
    buffer_ += filled_.back() ? "," : "";
    filled_.back() = true;
    newLine(filled_.size());
    if (buffer_.size() >= kFlushAt)
        flush();
}

JsonTextWriter& JsonTextWriter::key(std::string_view name)
{
    beforeValue();
    string(name);
    buffer_ += ": ";
    afterKey_ = true;
    return *this;
}

void JsonTextWriter::open(char bracket)
{
    beforeValue();
    buffer_ += bracket;
    filled_.push_back(false);
}

void JsonTextWriter::close(char bracket)
{
    // Popped before the line break, so that the bracket lines up with the parent's depth; an empty
    // container stays {} or [] on one line.
    const bool filled = filled_.back();
    filled_.pop_back();
    if (filled)
        newLine(filled_.size());
    buffer_ += bracket;
}

void JsonTextWriter::string(std::string_view text)
{
    // Most texts (keys, codes, ids, dates) need no escape: one append.
    size_t plain = 0;
    while (plain < text.size()) {
        const auto c = static_cast<unsigned char>(text[plain]);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80)
            break;
        ++plain;
    }
    if (plain == text.size()) {
        buffer_ += '"';
        buffer_ += text;
        buffer_ += '"';
        return;
    }
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Multi-byte text is checked and written by nlohmann, which
            // replaces what is no UTF-8 instead of failing the export.
            buffer_ += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
    }
    buffer_ += '"';
    for (const char c : text) {
        switch (c) {
        case '"': buffer_ += "\\\""; break;
        case '\\': buffer_ += "\\\\"; break;
        case '\b': buffer_ += "\\b"; break;
        case '\f': buffer_ += "\\f"; break;
        case '\n': buffer_ += "\\n"; break;
        case '\r': buffer_ += "\\r"; break;
        case '\t': buffer_ += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                buffer_ += "\\u00";
                buffer_ += kHex[(c >> 4) & 0x0F];
                buffer_ += kHex[c & 0x0F];
            } else {
                buffer_ += c;
            }
        }
    }
    buffer_ += '"';
}

void JsonTextWriter::value(std::string_view text)
{
    beforeValue();
    string(text);
}

void JsonTextWriter::value(double number)
{
    beforeValue();
    // Keyed by bits, not by value: 0.0 and -0.0 compare equal but print differently, and a NaN
    // would never be found again.
    const auto bits = std::bit_cast<std::uint64_t>(number);
    if (const auto found = numbers_.find(bits); found != numbers_.end()) {
        buffer_ += found->second;
        return;
    }
    std::string text = nlohmann::json(number).dump();
    buffer_ += text;
    if (numbers_.size() < kNumbersKept)
        numbers_.emplace(bits, std::move(text));
}

void JsonTextWriter::value(std::int64_t number)
{
    beforeValue();
    // The longest number, -9223372036854775808, takes 20 characters, so to_chars has room for all
    // of them.
    char text[24];
    buffer_.append(text, std::to_chars(text, text + sizeof text, number).ptr);
}

void JsonTextWriter::value(bool flag)
{
    beforeValue();
    buffer_ += flag ? "true" : "false";
}

void JsonTextWriter::null()
{
    beforeValue();
    buffer_ += "null";
}

void JsonTextWriter::value(const nlohmann::ordered_json& json)
{
    beforeValue();
    const std::string text = json.dump(2);
    // dump() escapes line breaks inside strings, so a raw one is layout and takes the indent of
    // the current depth.
    const std::string indent(2 * filled_.size(), ' ');
    for (const char c : text) {
        buffer_ += c;
        if (c == '\n')
            buffer_ += indent;
    }
}

} // namespace lumitra::exchange
