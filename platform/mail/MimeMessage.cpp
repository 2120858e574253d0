/*
 * Turns a composed mail into the text of an internet message, with CRLF line ends.
 * buildMimeMessage writes the headers, then either the body alone or a multipart message with the
 * body first and the attachments after it. Subject and recipients go through encodeHeaderText,
 * attachment names through fileNameParameters, the body through quotedPrintableEncode and
 * attachment data through base64. These helpers turn other bytes into ASCII and break long text
 * into lines, each by the rules of its place in the message. They keep no state, so they can be
 * used in any order.
 */
#include "platform/mail/MimeMessage.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <functional>

namespace lumitra::platform::mail {
namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kCrlf = "\r\n";

// Accepts printable ASCII and the blank only. Tabs and line breaks fail too, so text that passes
// cannot end a header line. Empty text passes.
bool isPlainHeaderText(std::string_view text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

// Splits UTF-8 text into chunks of whole characters whose base64 form fits
// an encoded word of at most 75 characters.
std::vector<std::string_view> utf8Chunks(std::string_view text, size_t maxBytes)
{
    std::vector<std::string_view> chunks;
    size_t start = 0;
    while (start < text.size()) {
        // With a limit of 39, take 38 ASCII letters followed by a two-byte character: the cut at
        // 39 would fall on its second byte, so end moves back to 38 and the character opens the
        // next chunk.
        size_t end = std::min(text.size(), start + maxBytes);
        // never cut inside a multi-byte character
        while (end < text.size() && end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        // Only continuation bytes were found, so the text is not valid UTF-8. Cutting at the full
        // width keeps the loop moving forward.
        if (end == start)
            end = std::min(text.size(), start + maxBytes);
        chunks.push_back(text.substr(start, end - start));
        start = end;
    }
    return chunks;
}

// The longest file name kept as one quoted parameter; longer ones are split.
constexpr size_t kParameterPiece = 60;

// File names in parameters: RFC 2231 for anything outside plain ASCII or
// too long for one line, in numbered pieces on lines of their own.
std::string fileNameParameters(std::string_view name, std::string_view parameter)
{
    // A quote or backslash would need escaping inside the quoted form, and "=?" could be taken for
    // an encoded word, so such names use the percent form as well.
    bool plain = isPlainHeaderText(name) && name.size() <= kParameterPiece && name.find("=?") == std::string_view::npos;
    for (char c : name)
        plain = plain && c != '"' && c != '\\';
    if (plain)
        return std::string(parameter) + "=\"" + std::string(name) + "\"";
    std::vector<std::string> pieces(1);
    // Works byte by byte: "é.csv" is the bytes C3 A9 and then ".csv", which gives
    // filename*=UTF-8''%C3%A9.csv.
    for (unsigned char c : name) {
        std::string encoded;
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            encoded = static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded = hex;
        }
        // The length is checked before a whole encoded byte is added, so a "%C3" is never divided
        // between two pieces.
        if (pieces.back().size() + encoded.size() > kParameterPiece)
            pieces.emplace_back();
        pieces.back() += encoded;
    }
    if (pieces.size() == 1)
        return std::string(parameter) + "*=UTF-8''" + pieces[0];
    std::string parameters;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            parameters += ";\r\n ";
        // Pieces are numbered from 0, as in filename*0*= and filename*1*=, and only the first
        // names the character set. The line break and blank between them continue the same header.
        parameters += std::string(parameter) + "*" + std::to_string(i) + "*=" + (i == 0 ? "UTF-8''" : "") + pieces[i];
    }
    return parameters;
}

// The time is converted to UTC, which is what makes the fixed "+0000" true.
std::string rfc5322Date(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

// Each line, the last included, ends with CRLF, so a boundary line can follow directly. A full
// line of 76 characters carries 57 bytes. Empty data gives no lines.
std::string wrapBase64(std::string_view bytes)
{
    const std::string encoded = base64Encode(bytes);
    std::string wrapped;
    for (size_t i = 0; i < encoded.size(); i += 76) {
        wrapped += encoded.substr(i, 76);
        wrapped += kCrlf;
    }
    return wrapped;
}

// One recipient: the display name of "Name <address>" RFC 2047-encoded when
// it is not plain ASCII; a recipient whose address itself is not becomes
// encoded text too, so that no raw 8-bit byte reaches the header.
std::string recipientText(const std::string& recipient)
{
    std::string cleaned;
    // a line break inside an address must not start a header of its own
    for (char c : recipient)
        cleaned += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    if (isPlainHeaderText(cleaned))
        return encodeHeaderText(cleaned); // folded when long
    // Only the name before the last "<" is encoded, because an encoded word is not allowed inside
    // an address. The name is never empty here: the text as a whole is not plain but the address
    // part is, so the other characters are in the name.
    const auto open = cleaned.rfind('<');
    if (open != std::string::npos && cleaned.back() == '>' && isPlainHeaderText(cleaned.substr(open)) &&
        cleaned.size() - open < 900 && cleaned.find("=?", open) == std::string::npos) {
        std::string name = cleaned.substr(0, open);
        // Blanks before the "<" are dropped, as exactly one is put back when the parts are joined.
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        return encodeHeaderText(name) + " " + cleaned.substr(open);
    }
    return encodeHeaderText(cleaned);
}

// Recipients separated by commas, each starting a folded line after the first.
std::string recipientsHeader(const std::vector<std::string>& recipients)
{
    std::string joined;
    for (const auto& recipient : recipients) {
        const std::string text = recipientText(recipient);
        if (text.find_first_not_of(' ') == std::string::npos)
            continue; // nobody
        // The separator depends on what was already written, not on the position in the list, so
        // skipped recipients leave no stray comma.
        if (!joined.empty())
            joined += ",\r\n ";
        joined += text;
    }
    return joined;
}

} // namespace

std::string base64Encode(std::string_view bytes)
{
    std::string out;
    // Four characters for every three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form one 24-bit number that is read as four 6-bit indexes, so "Man" becomes
        // "TWFu". The casts keep bytes above 0x7F from being taken as negative.
        const unsigned value = static_cast<unsigned char>(bytes[i]) << 16 |
                               static_cast<unsigned char>(bytes[i + 1]) << 8 | static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64Alphabet[value >> 18 & 63];
        out += kBase64Alphabet[value >> 12 & 63];
        out += kBase64Alphabet[value >> 6 & 63];
        out += kBase64Alphabet[value & 63];
    }
    // One or two bytes are left, and "=" fills the group up to four characters: "M" gives "TQ=="
    // and "Ma" gives "TWE=".
    if (i < bytes.size()) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64Alphabet[value >> 18 & 63];
        out += kBase64Alphabet[value >> 12 & 63];
        out += i + 1 < bytes.size() ? kBase64Alphabet[value >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string encodeHeaderText(std::string_view text)
{
    // A plain text holding "=?" would be read as an encoded word.
    if (isPlainHeaderText(text) && text.find("=?") == std::string_view::npos) {
        // Folded at blanks into lines of about 76 characters; a word too
        // long for any line is written as encoded words, which may be split.
        std::string folded;
        size_t lineLength = 0;
        size_t start = 0;
        bool foldable = true;
        while (start < text.size()) {
            // The search starts one past the current position, so the blank found last time stays
            // at the front of the next word. After a fold that blank starts the new line, which
            // marks it as a continuation of the header.
            size_t end = text.find(' ', start + 1);
            if (end == std::string_view::npos)
                end = text.size();
            const auto word = text.substr(start, end - start); // with its leading blank
            // What was folded so far is abandoned and the whole text is encoded below, not just
            // the long word.
            if (word.size() > 900) {
                foldable = false;
                break;
            }
            // For example, at length 70 the word " meeting" has 8 characters and would reach 78,
            // so it moves to a new line. The first word is never folded.
            if (lineLength > 0 && lineLength + word.size() > 76 && word.front() == ' ') {
                folded += "\r\n";
                lineLength = 0;
            }
            folded += word;
            lineLength += word.size();
            start = end;
        }
        if (foldable)
            return folded;
    }
    std::string encoded;
    // 39 bytes make 52 base64 characters: with "=?UTF-8?B?", "?=" and a
    // header name the line stays within 78 characters
    for (const auto chunk : utf8Chunks(text, 39)) {
        // Readers ignore the line break and blank between two encoded words, so the chunks join
        // again without a gap.
        if (!encoded.empty())
            encoded += "\r\n ";
        encoded += "=?UTF-8?B?" + base64Encode(chunk) + "?=";
    }
    return encoded;
}

std::string quotedPrintableEncode(std::string_view text)
{
    std::string out;
    size_t lineLength = 0;
    const auto append = [&](std::string_view piece) {
        // Breaking at 75 leaves room for the "=" of the soft line break within the 76 characters
        // allowed. Pieces arrive whole, so an "=XX" is not torn apart.
        if (lineLength + piece.size() > 75) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += kCrlf;
            lineLength = 0;
            continue;
        }
        // The "\n" that follows writes the full CRLF, so "\r\n" and "\n" both give one line break.
        // A "\r" on its own is encoded as "=0D".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        // A blank or tab at the end of a line could be lost in transport, so it is encoded: "a \n"
        // becomes "a=20" and a line break.
        const bool beforeLineEnd = i + 1 == text.size() || text[i + 1] == '\n' || text[i + 1] == '\r';
        const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !beforeLineEnd);
        if (literal) {
            const char single[1] = {static_cast<char>(c)};
            append(std::string_view(single, 1));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "=%02X", c);
            append(hex);
        }
    }
    return out;
}

std::string buildMimeMessage(const MailMessage& message, const MimeEnvelope& envelope)
{
    std::string out;
    // Writes the value as it is, so the caller must have encoded and folded it already.
    const auto header = [&](std::string_view name, std::string_view value) {
        out += name;
        out += ": ";
        out += value;
        out += kCrlf;
    };
    if (!envelope.from.empty())
        header("From", envelope.from);
    if (const std::string to = recipientsHeader(message.toRecipients); !to.empty())
        header("To", to);
    header("Subject", encodeHeaderText(message.subject));
    header("Date", rfc5322Date(envelope.date));
    header("MIME-Version", "1.0");

    const std::string bodyType = message.bodyIsHTML ? "text/html" : "text/plain";
    // Serves both as the rest of a simple mail and as the first part of a multipart one, which is
    // why it writes its own content headers. The final CRLF makes sure that a boundary after the
    // body starts on a new line.
    const auto writeBody = [&] {
        header("Content-Type", bodyType + "; charset=UTF-8");
        header("Content-Transfer-Encoding", "quoted-printable");
        out += kCrlf;
        out += quotedPrintableEncode(message.body);
        out += kCrlf;
    };

    if (message.attachments.empty()) {
        writeBody();
        return out;
    }

    char boundary[64];
    // The boundary is computed from the seed, subject and body, so within one run the same input
    // gives the same boundary. It has 13 fixed characters and 16 or so hex digits, which fits the
    // buffer.
    std::snprintf(boundary, sizeof boundary, "lumitra-part-%016zx",
                  std::hash<std::string>{}(envelope.boundarySeed + message.subject + message.body));
    header("Content-Type", std::string("multipart/mixed; boundary=\"") + boundary + "\"");
    // The empty line ends the mail's headers. The sentence after it stands before the first
    // boundary, where readers that understand MIME ignore it.
    out += kCrlf;
    out += "This is a multi-part message in MIME format.\r\n";
    out += std::string("--") + boundary + "\r\n";
    writeBody();
    for (const auto& attachment : message.attachments) {
        out += std::string("--") + boundary + "\r\n";
        // The file name is given here and again in Content-Disposition, so a reader that looks at
        // only one of the two still finds it.
        header("Content-Type", attachment.mimeType + "; " + fileNameParameters(attachment.fileName, "name"));
        header("Content-Transfer-Encoding", "base64");
        header("Content-Disposition", "attachment; " + fileNameParameters(attachment.fileName, "filename"));
        out += kCrlf;
        out += wrapBase64(attachment.data);
    }
    // The two hyphens after the boundary mark the end of the last part.
    out += std::string("--") + boundary + "--\r\n";
    return out;
}

} // namespace lumitra::platform::mail
