#include "platform/foundation/PrintableText.h"

#include <cstdio>

namespace lumitra::platform::foundation {
namespace {

void appendEscape(std::string& result, const char* format, unsigned value)
{
    char escape[12];
    std::snprintf(escape, sizeof escape, format, value);
    result += escape;
}

// The length of the well-formed UTF-8 sequence at `text[at]` and its code
// point; 0 when the bytes there are not one (a stray continuation byte, a
// cut or overlong sequence, a surrogate).
size_t sequenceAt(std::string_view text, size_t at, unsigned& codePoint)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    unsigned minimum = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1f;
        minimum = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0f;
        minimum = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3f);
    }
    if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return 0;
    return length;
}

} // namespace

std::string printable(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            if (c == '\n')
                result += "\\n";
            else if (c == '\r')
                result += "\\r";
            else if (c == '\t')
                result += "\\t";
            else if (byte < 0x20 || byte == 0x7f)
                appendEscape(result, "\\x%02x", byte);
            else
                result += c;
            ++at;
            continue;
        }
        unsigned codePoint = 0;
        const size_t length = sequenceAt(text, at, codePoint);
        if (length == 0) {
            // Not UTF-8: the byte itself, so the terminal sees only ASCII.
            appendEscape(result, "\\x%02x", byte);
            ++at;
            continue;
        }
        // C1 controls (CSI, OSC, ...) act like escape sequences; a byte order
        // mark or a zero-width character would make a quote look empty.
        const bool invisible = (codePoint >= 0x80 && codePoint <= 0x9f) || codePoint == 0xfeff ||
                               (codePoint >= 0x200b && codePoint <= 0x200f) || (codePoint >= 0x2028 && codePoint <= 0x202e) ||
                               (codePoint >= 0x2066 && codePoint <= 0x2069);
        if (invisible)
            appendEscape(result, "\\u%04x", codePoint);
        else
            result.append(text.substr(at, length));
        at += length;
    }
    return result;
}

} // namespace lumitra::platform::foundation
