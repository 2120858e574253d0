#pragma once

#include "exchange/ExportStream.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumitra::exchange {

// JSON written as it is made, laid out byte for byte as nlohmann's dump(2)
// lays out the same document, so that an export need not be held as a tree.
// Members are written in call order: key() and then one value or container.
class JsonTextWriter {
public:
    explicit JsonTextWriter(ExportStream& out) : out_(out) {}
    ~JsonTextWriter() { flush(); }
    JsonTextWriter(const JsonTextWriter&) = delete;
    JsonTextWriter& operator=(const JsonTextWriter&) = delete;

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    JsonTextWriter& key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(double number);
    void value(std::int64_t number);
    void value(int number) { value(static_cast<std::int64_t>(number)); }
    void value(size_t number) { value(static_cast<std::int64_t>(number)); }
    void value(bool flag);
    void null();
    // A value built as a tree elsewhere, laid out in place.
    void value(const nlohmann::ordered_json& json);

    // The text: anything ASCII without escapes (dates, ids, codes) goes as is.
    void raw(std::string_view text) { buffer_ += text; }
    // Hands what is gathered to the stream; false once the stream failed.
    bool flush();

private:
    void open(char bracket);
    void close(char bracket);
    void beforeValue();
    void newLine(size_t depth);
    void string(std::string_view text);

    ExportStream& out_;
    std::string buffer_;
    std::vector<bool> filled_; // per open container: whether it holds anything yet
    bool afterKey_ = false;
    bool failed_ = false;
    // A history holds few distinct numbers: each is formatted once.
    std::unordered_map<std::uint64_t, std::string> numbers_;
};

} // namespace lumitra::exchange
