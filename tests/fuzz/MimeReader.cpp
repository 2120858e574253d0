/*
 * Takes a mail message apart and compares it with the mail it came from, using small decoders of
 * its own for base64, quoted-printable, percent escapes and encoded header words. checkMimeMessage
 * tests the line ends first, since readPart and the search for boundaries rely on CRLF, then
 * splits headers from body and compares subject, recipients and body. With attachments, the body
 * is cut at the boundaries and readPart runs again on the pieces. No state outlives a call, and a
 * mismatch ends the process through fail().
 */
#include "MimeReader.h"

#include "FuzzSupport.h"

#include <map>
#include <string_view>
#include <vector>

namespace lumitra::fuzz {
namespace {

int base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Collects six bits per digit and emits a byte once eight are there; bits left over at the end are
// dropped. In "QQ==" both Q are 16, so buffer becomes 16 * 64 + 16 = 1040 with 12 bits, and 1040
// >> 4 gives 65, 'A'. Old bits may run off the top of buffer, as only the low ones are read.
std::string base64Decode(std::string_view text)
{
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const int digit = base64Digit(c);
        if (digit < 0)
            continue; // line ends and padding
        buffer = buffer << 6 | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(buffer >> bits & 0xff);
        }
    }
    return out;
}

// Accepts upper case only, so the decoders below leave an escape with lower-case digits as it
// stands.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An escape that is cut short or malformed is copied unchanged; "%41" gives 4 * 16 + 1 = 65, 'A'.
std::string percentDecode(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() + 0 && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string quotedPrintableDecode(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A soft line break leaves nothing, so "ab=\r\ncd" gives "abcd", while a plain CRLF
        // becomes '\n' further down.
        if (text[i] == '=' && text.substr(i, 3) == "=\r\n") {
            i += 2;
        } else if (text[i] == '=' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else if (text.substr(i, 2) == "\r\n") {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A header value: unfolded, its encoded words decoded (blanks between two words dropped).
std::string headerText(std::string value)
{
    std::string unfolded;
    for (size_t i = 0; i < value.size(); ++i) {
        // Only the CRLF goes; the blank that starts a continuation line stays, so "a\r\n b"
        // becomes "a b".
        if (value.compare(i, 2, "\r\n") == 0) {
            ++i;
            continue;
        }
        unfolded += value[i];
    }
    if (unfolded.find("=?UTF-8?B?") == std::string::npos)
        return unfolded;
    std::string decoded;
    size_t at = 0;
    while (at < unfolded.size()) {
        const auto start = unfolded.find("=?UTF-8?B?", at);
        if (start == std::string::npos) {
            decoded += unfolded.substr(at);
            break;
        }
        const std::string between = unfolded.substr(at, start - at);
        // at is 0 only before the first encoded word, where blanks are part of the text and must
        // stay.
        if (at == 0 || between.find_first_not_of(' ') != std::string::npos)
            decoded += between;
        const auto end = unfolded.find("?=", start + 10);
        if (end == std::string::npos)
            fail("an encoded word without its end", unfolded);
        decoded += base64Decode(unfolded.substr(start + 10, end - start - 10));
        at = end + 2;
    }
    return decoded;
}

struct Part {
    std::map<std::string, std::string> headers; // raw values, folded as written
    std::string body;
};

// Headers up to the first empty line, each checked; `rest` is what follows.
Part readPart(std::string_view text)
{
    Part part;
    const auto end = text.find("\r\n\r\n");
    if (end == std::string_view::npos)
        fail("a part without the empty line after its headers");
    // The + 2 keeps the CRLF of the last header, so the loop finds an end for each line.
    const std::string_view headers = text.substr(0, end + 2);
    part.body = std::string(text.substr(end + 4));
    std::string name;
    size_t at = 0;
    while (at < headers.size()) {
        const auto lineEnd = headers.find("\r\n", at);
        const std::string_view line = headers.substr(at, lineEnd - at);
        at = lineEnd + 2;
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
                fail("a header holds a control character or raw 8-bit", line);
        if (!line.empty() && line[0] == ' ') {
            // name still holds the header above, which this line continues. The CRLF is put back
            // to keep the value as written; headerText removes it later.
            if (name.empty())
                fail("a continuation line before any header");
            part.headers[name] += "\r\n" + std::string(line);
            continue;
        }
        const auto colon = line.find(": ");
        if (colon == std::string_view::npos)
            fail("a header line without a name", line);
        name = std::string(line.substr(0, colon));
        if (part.headers.count(name))
            fail("a header given twice", name);
        part.headers[name] = std::string(line.substr(colon + 2));
    }
    return part;
}

// The file name of a Content-Disposition value: filename="..." or its RFC 2231 pieces.
std::string fileNameOf(const std::string& value)
{
    const std::string unfolded = headerText(value);
    // The name runs to the last quote in the value, so quotes inside it come back as written.
    if (const auto quoted = unfolded.find("filename=\""); quoted != std::string::npos)
        return unfolded.substr(quoted + 10, unfolded.rfind('"') - quoted - 10);
    std::string name;
    size_t at = 0;
    // Pieces are joined in the order they appear, without reading their numbers:
    // "filename*0*=UTF-8''a%20; filename*1*=b" gives "a " and then "b".
    while ((at = unfolded.find("filename*", at)) != std::string::npos) {
        const auto equals = unfolded.find('=', at);
        const auto end = std::min(unfolded.find(';', equals), unfolded.size());
        std::string piece = unfolded.substr(equals + 1, end - equals - 1);
        if (piece.starts_with("UTF-8''"))
            piece = piece.substr(7);
        name += percentDecode(piece);
        at = end;
    }
    return name;
}

std::string withoutCarriageReturnsBeforeNewlines(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

} // namespace

void checkMimeMessage(const std::string& message, const platform::mail::MailMessage& mail)
{
    size_t lineStart = 0;
    for (size_t i = 0; i < message.size(); ++i) {
        if (message[i] == '\n' && (i == 0 || message[i - 1] != '\r'))
            fail("a line that does not end in CRLF");
        if (message[i] == '\r' && (i + 1 == message.size() || message[i + 1] != '\n'))
            fail("a carriage return outside CRLF");
        if (message[i] == '\n') {
            // The tests above make i - 1 the carriage return, so the length leaves out the CRLF:
            // for "ab\r\n" it is 3 - 1 - 0 = 2.
            if (i - 1 - lineStart > 998)
                fail("a line longer than 998 characters", std::string_view(message).substr(lineStart, 80));
            lineStart = i + 1;
        }
    }
    const Part top = readPart(message);
    // at() throws when the header is absent, so a message without a subject line does not pass
    // either.
    if (headerText(top.headers.at("Subject")) != mail.subject)
        fail("the subject does not read back", mail.subject);
    size_t recipients = 0;
    // A recipient made only of blanks and control characters is not counted, so the message may
    // leave it out.
    for (const auto& recipient : mail.toRecipients)
        for (const char c : recipient)
            if (static_cast<unsigned char>(c) > 0x20 && c != 0x7f) {
                ++recipients;
                break;
            }
    if (recipients > 0) {
        const std::string to = headerText(top.headers.at("To"));
        size_t commas = 0;
        for (const char c : to)
            commas += c == ',' ? 1 : 0;
        // This is a lower bound, as a comma may also stand inside a recipient: three recipients
        // need at least two commas.
        if (commas + 1 < recipients)
            fail("recipients lost", std::to_string(commas + 1) + " of " + std::to_string(recipients) +
                                        " in " + top.headers.at("To"));
    }
    // quotedPrintableDecode turns CRLF into '\n', so the mail's own text needs the same line ends
    // before the two can be compared.
    const std::string body = withoutCarriageReturnsBeforeNewlines(mail.body);
    if (mail.attachments.empty()) {
        // Only the start is compared, so extra text after the body, such as a final line end, is
        // accepted.
        if (quotedPrintableDecode(top.body).substr(0, body.size()) != body)
            fail("the body does not read back");
        return;
    }
    const std::string& type = top.headers.at("Content-Type");
    const auto quote = type.find("boundary=\"");
    const std::string boundary = "--" + type.substr(quote + 10, type.find('"', quote + 10) - quote - 10);
    // A delimiter is a boundary at the start of a line.
    const std::string delimiter = "\r\n" + boundary;
    std::vector<std::string> parts;
    size_t at = top.body.find(delimiter + "\r\n");
    while (at != std::string::npos) {
        const size_t start = at + delimiter.size() + 2;
        const size_t end = top.body.find(delimiter, start);
        if (end == std::string::npos)
            fail("a part without the boundary after it");
        // The delimiter begins with the CRLF before the boundary, and + 2 gives it back to the
        // part. A part with an empty body needs it to hold the empty line that readPart looks for.
        parts.push_back(top.body.substr(start, end - start + 2));
        // A CRLF after the boundary opens another part, which begins at this same delimiter, so at
        // becomes end. Anything else, such as the closing "--", stops the loop.
        at = top.body.compare(end + delimiter.size(), 2, "\r\n") == 0 ? end : std::string::npos;
    }
    // The mail's text is a part too, so two attachments make three parts. The count also ensures
    // that parts[0] and parts[1] exist below.
    if (parts.size() != 1 + mail.attachments.size())
        fail("a part lost or added");
    if (quotedPrintableDecode(readPart(parts[0]).body).substr(0, body.size()) != body)
        fail("the body does not read back");
    const Part attachment = readPart(parts[1]);
    if (base64Decode(attachment.body) != mail.attachments[0].data)
        fail("the attachment does not read back");
    if (fileNameOf(attachment.headers.at("Content-Disposition")) != mail.attachments[0].fileName)
        fail("the file name does not read back", mail.attachments[0].fileName);
}

} // namespace lumitra::fuzz
