/*
 * Turns a StoreValue into bytes and back. Writing recurses through put, which appends a tag and
 * then the payload; a list or dictionary appends its count and then its items in the same way.
 * Reading mirrors this: one Reader takes a tag, calls itself for nested items and moves a single
 * position forward. A failure at any depth stores a message and unwinds as nullopt, so no partly
 * read value reaches the caller. A change to the form has to be made in put and in Reader::value
 * together.
 */
#include "platform/store/StoreValueCodec.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace lumitra::platform::store::StoreValueCodec {
namespace {

static_assert(std::endian::native == std::endian::little, "the byte form is written in the machine's order");

// The tags are part of the encoded bytes, so changing a letter makes values encoded earlier
// unreadable.
constexpr char kList = 'l';
constexpr char kDictionary = 'm';
constexpr char kDouble = 'd';
constexpr char kFloat = 'f';
constexpr char kBoolean = 'b';
constexpr char kText = 's';
constexpr char kDate = 't';

// Deeper nesting than any value of ours; a damaged blob must not exhaust the stack.
constexpr int kMaximumDepth = 64;

// Writes seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
// 0xAC 0x02. The loop tests at its end so that 0 still writes one byte.
void putCount(std::string& out, std::uint64_t count)
{
    do {
        std::uint8_t byte = count & 0x7f;
        count >>= 7;
        if (count)
            byte |= 0x80;
        out += static_cast<char>(byte);
    } while (count);
}

template <typename T>
void putFixed(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

void put(std::string& out, const StoreValue& value)
{
    // Each accessor below is dereferenced only in the case of its own kind, where it cannot be
    // null.
    switch (value.kind()) {
    case StoreValue::Kind::List:
        out += kList;
        putCount(out, value.list()->size());
        for (const auto& item : *value.list())
            put(out, item);
        break;
    case StoreValue::Kind::Dictionary:
        out += kDictionary;
        putCount(out, value.dictionary()->size());
        // The map iterates in key order, so equal dictionaries give equal bytes and the reader can
        // append at the end.
        for (const auto& [key, item] : *value.dictionary()) {
            putCount(out, key.size());
            out += key;
            put(out, item);
        }
        break;
    case StoreValue::Kind::Double:
        out += kDouble;
        putFixed(out, *value.doubleValue());
        break;
    case StoreValue::Kind::Float:
        out += kFloat;
        putFixed(out, *value.floatValue());
        break;
    case StoreValue::Kind::Boolean:
        out += kBoolean;
        out += static_cast<char>(*value.boolean() ? 1 : 0);
        break;
    case StoreValue::Kind::Text:
        out += kText;
        putCount(out, value.text()->size());
        out += *value.text();
        break;
    case StoreValue::Kind::Date:
        out += kDate;
        // putFixed writes as many bytes as its argument's type has, and the reader takes back a
        // std::int64_t, so this has to stay a 64-bit integer.
        putFixed(out, foundation::microsecondsSince1970(*value.date()));
        break;
    }
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<StoreValue> value(int depth)
    {
        // The outermost value has depth 0, so 65 levels are accepted and the next one fails.
        if (depth > kMaximumDepth)
            return fail("nested too deeply");
        if (atEnd())
            return fail("value missing");
        const char tag = bytes_[position_++];
        switch (tag) {
        case kList: {
            std::uint64_t count = 0;
            if (!countOf(count))
                return std::nullopt;
            StoreValue::List items;
            // countOf has already held the count to the bytes left, so a damaged count cannot ask
            // for an arbitrarily large reservation.
            items.reserve(count);
            for (std::uint64_t i = 0; i < count; ++i) {
                auto item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                items.push_back(std::move(*item));
            }
            return StoreValue(std::move(items));
        }
        case kDictionary: {
            std::uint64_t count = 0;
            if (!countOf(count))
                return std::nullopt;
            StoreValue::Dictionary entries;
            for (std::uint64_t i = 0; i < count; ++i) {
                std::string key;
                if (!textOf(key))
                    return std::nullopt;
                auto item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                // Keys are written in order, so the end is almost always the place.
                const bool inOrder = entries.empty() || entries.rbegin()->first < key;
                // The comparison is strict, so a repeated key takes the second branch, where
                // emplace refuses it. A key that is merely out of order, such as "b" after "c", is
                // still accepted there.
                if (inOrder)
                    entries.emplace_hint(entries.end(), std::move(key), std::move(*item));
                else if (!entries.emplace(std::move(key), std::move(*item)).second)
                    return fail("a dictionary key appears twice");
            }
            return StoreValue(std::move(entries));
        }
        case kDouble: {
            double number = 0;
            if (!fixed(number))
                return std::nullopt;
            return StoreValue(number);
        }
        case kFloat: {
            float number = 0;
            if (!fixed(number))
                return std::nullopt;
            return StoreValue(number);
        }
        case kBoolean: {
            if (atEnd())
                return fail("boolean cut short");
            const auto byte = static_cast<std::uint8_t>(bytes_[position_++]);
            if (byte > 1)
                return fail("boolean neither 0 nor 1");
            return StoreValue(byte == 1);
        }
        case kText: {
            std::string text;
            if (!textOf(text))
                return std::nullopt;
            return StoreValue(std::move(text));
        }
        case kDate: {
            std::int64_t microseconds = 0;
            if (!fixed(microseconds))
                return std::nullopt;
            return StoreValue(foundation::instantFromMicroseconds(microseconds));
        }
        default: return fail("unknown kind tag");
        }
    }

    bool atEnd() const { return position_ >= bytes_.size(); }
    const std::string& problem() const { return problem_; }

private:
    // Keeps the first problem and returns nullopt, which value can pass straight on; the bool
    // helpers discard it with a comma and return false. The position is where reading stopped, so
    // an unknown tag in the first byte is reported at byte 1, already past it.
    std::nullopt_t fail(const char* problem)
    {
        if (problem_.empty())
            problem_ = std::string(problem) + " at byte " + std::to_string(position_);
        return std::nullopt;
    }

    // Undoes putCount: 0xAC 0x02 gives 44 + (2 << 7) = 300. Ten bytes at most are read, enough for
    // 64 bits.
    bool countOf(std::uint64_t& count)
    {
        count = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (atEnd())
                return fail("count cut short"), false;
            const auto byte = static_cast<std::uint8_t>(bytes_[position_++]);
            count |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) {
                // Every item takes at least one byte, so a larger count is damage.
                if (count > bytes_.size() - position_)
                    return fail("count larger than the bytes left"), false;
                return true;
            }
        }
        return fail("count too long"), false;
    }

    bool textOf(std::string& text)
    {
        std::uint64_t length = 0;
        if (!countOf(length))
            return false;
        // countOf guarantees that this many bytes remain. They are copied as they are, without a
        // check of the text encoding.
        text.assign(bytes_.substr(position_, length));
        position_ += length;
        return true;
    }

    template <typename T>
    bool fixed(T& value)
    {
        // The position never passes the end, so the subtraction cannot wrap.
        if (bytes_.size() - position_ < sizeof(T))
            return fail("number cut short"), false;
        // Copied rather than cast, because a payload can start at any offset and need not be
        // aligned for T.
        std::memcpy(&value, bytes_.data() + position_, sizeof(T));
        position_ += sizeof(T);
        return true;
    }

    // Not owned: the bytes have to outlive the reader. Decoded texts and keys are copies and do
    // not depend on them.
    std::string_view bytes_;
    size_t position_ = 0;
    std::string problem_;
};

} // namespace

std::string encode(const StoreValue& value)
{
    std::string out;
    put(out, value);
    return out;
}

// Writes to the problem string only on failure; after a success it keeps whatever it held before.
std::optional<StoreValue> decode(std::string_view bytes, std::string* problem)
{
    Reader reader(bytes);
    auto value = reader.value(0);
    if (value && !reader.atEnd()) {
        value.reset();
        if (problem)
            *problem = "bytes left after the value";
        return std::nullopt;
    }
    if (!value && problem)
        *problem = reader.problem();
    return value;
}

} // namespace lumitra::platform::store::StoreValueCodec
