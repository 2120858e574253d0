/*
 * Finds byte offsets inside JSON text, so that a message about a value can point at its place. One
 * cursor steps through the text once, and resultsOffsets() drives it with nested callbacks: the
 * outer one looks for "results", the inner one records the keys of an element. The callbacks share
 * the cursor's position, so each must consume the value after its key before it returns.
 */
#include "tuning/JsonKeyOffsets.h"

namespace lumitra::tuning {
namespace {

// A walk over valid JSON, one value at a time.
class Walk {
public:
    explicit Walk(std::string_view text) : text_(text) {}

    std::size_t at() const { return at_; }
    bool ended() const { return at_ >= text_.size(); }
    char next()
    {
        // Leaves at_ on the character returned, so that at() is then its offset; '\0' stands for
        // the end of the text.
        skipSpace();
        return ended() ? '\0' : text_[at_];
    }
    void take() { ++at_; }

    // The string at the current position, without its quotes.
    std::string string()
    {
        const std::size_t begin = ++at_;
        // An escape is stepped over as two characters, so the \" in "a\"b" does not end the
        // string.
        while (!ended() && text_[at_] != '"')
            at_ += text_[at_] == '\\' ? 2 : 1;
        // A backslash as the last character carries at_ one past the text, hence the clamp before
        // substr().
        const std::size_t end = std::min(at_, text_.size());
        ++at_;
        return std::string(text_.substr(begin, end - begin));
    }

    void skipValue()
    {
        const char first = next();
        if (first == '"') {
            string();
            return;
        }
        if (first != '{' && first != '[') {
            while (!ended() && text_[at_] != ',' && text_[at_] != ']' && text_[at_] != '}')
                ++at_;
            return;
        }
        // Both kinds of bracket share one count, since valid JSON pairs them. Strings are skipped
        // whole so that a brace inside one is not counted.
        int depth = 0;
        while (!ended()) {
            const char c = text_[at_];
            if (c == '"') {
                string();
                continue;
            }
            ++at_;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return;
        }
    }

    // Calls `member(key)` for each member of the object here, which must
    // leave the walk after the member's value.
    template <typename Member>
    void object(Member member)
    {
        take(); // {
        while (!ended()) {
            const char c = next();
            if (c == '}') {
                take();
                return;
            }
            if (c == ',') {
                take();
                continue;
            }
            const std::size_t keyAt = at_;
            const std::string key = string();
            if (next() == ':')
                take();
            member(key, keyAt);
        }
    }

private:
    void skipSpace()
    {
        while (!ended() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::size_t ElementOffsets::keyOffset(std::string_view key) const
{
    // JSON keeps the last of a repeated key
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        if (it->first == key)
            return it->second;
    return start;
}

// For {"results":[{"a":1}]} this gives one element with start 12 and the key "a" at 13.
std::vector<ElementOffsets> resultsOffsets(std::string_view text)
{
    std::vector<ElementOffsets> elements;
    Walk walk(text);
    if (walk.next() != '{')
        return elements;
    walk.object([&](const std::string& key, std::size_t) {
        if (key != "results" || walk.next() != '[') {
            walk.skipValue();
            return;
        }
        elements.clear(); // the last "results" is the one parsed
        walk.take();
        while (!walk.ended()) {
            const char c = walk.next();
            if (c == ']') {
                walk.take();
                return;
            }
            if (c == ',') {
                walk.take();
                continue;
            }
            // An element that is not an object is recorded too, without keys, so that index i here
            // stays index i of the parsed list.
            ElementOffsets element;
            element.start = walk.at();
            if (c == '{') {
                walk.object([&](const std::string& name, std::size_t at) {
                    element.keys.emplace_back(name, at);
                    walk.skipValue();
                });
            } else {
                walk.skipValue();
            }
            elements.push_back(std::move(element));
        }
    });
    return elements;
}

} // namespace lumitra::tuning
