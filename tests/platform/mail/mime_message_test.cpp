/*
 * Checks buildMimeMessage by having Python's email package read its output, so that the writer is
 * judged by an independent parser. A test fills a MailMessage, builds the text, and compares the
 * JSON that parseWithPython returns with what went in: headers, parts, file names, line lengths
 * and parser defects. Base64 encoding is checked directly.
 */
#include "platform/mail/MimeMessage.h"
#include "testing/ProcessRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace lumitra::platform::mail {
namespace {

// What Python's email package makes of a message.
nlohmann::json parseWithPython(const std::string& message)
{
    // The process id keeps test processes that run at the same time from using one file.
    const auto file = std::filesystem::temp_directory_path() / ("lumitra-mime-" + std::to_string(::getpid()) + ".eml");
    std::ofstream(file, std::ios::binary) << message;
    const auto result = testing::runProcess({"python3", LUMITRA_TEST_SOURCE_DIR "/testing/mime_parse.py", file.string()});
    // Removed before the result is looked at, so a failed parse leaves nothing behind.
    std::filesystem::remove(file);
    // A fatal assertion cannot be used in a function that returns a value, so a failure is
    // recorded here and the parse below still runs.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return nlohmann::json::parse(result.output);
}

TEST(MimeMessageTest, Base64MatchesTheStandardVectors)
{
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // Covers the three paddings: one byte left over gives "==", two give "=", none gives no
    // padding. "f" is 0x66, whose bits 011001 and 10 plus four zeros make 25 and 32, hence "Zg==".
    for (const auto& [plain, encoded] : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                                         Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="},
                                         Case{"foobar", "Zm9vYmFy"}})
        EXPECT_EQ(base64Encode(plain), encoded) << plain;
}

TEST(MimeMessageTest, HtmlMailWithCsvAttachment)
{
    MailMessage mail;
    mail.toRecipients = {"runner@example.org"};
    mail.subject = "Lumitra data";
    mail.body = "The heart rate and saturation data have been measured with the Lumitra app. "
                "It can be downloaded on the App Store: <a href=\"https://example.org/app?id=1&x=2\">iTunes link</a>.";
    mail.bodyIsHTML = true;
    const std::string csv = "Date,Heart Rate,Saturation\n2026-12-18 10:00:00,72,97\n2026-12-17 09:00:00,0,96";
    mail.attachments.push_back({csv, "text/csv", "lumitra-data-20261218.csv"});

    const auto parsed = parseWithPython(buildMimeMessage(mail));
    EXPECT_EQ(parsed["subject"], "Lumitra data");
    EXPECT_EQ(parsed["to"], "runner@example.org");
    EXPECT_EQ(parsed["mime_version"], "1.0");
    EXPECT_EQ(parsed["content_type"], "multipart/mixed");
    EXPECT_TRUE(parsed["defects"].empty()) << parsed["defects"];
    EXPECT_TRUE(parsed["crlf_only"].get<bool>());
    // 78 characters is the line length mail standards recommend. The body is a single longer line,
    // so it has to be broken by its transfer encoding.
    EXPECT_LE(parsed["longest_line"].get<int>(), 78);
    ASSERT_EQ(parsed["parts"].size(), 2u);
    EXPECT_EQ(parsed["parts"][0]["content_type"], "text/html");
    EXPECT_EQ(parsed["parts"][0]["charset"], "utf-8");
    // The text must begin with the body; something may follow it, such as a final line break.
    EXPECT_EQ(parsed["parts"][0]["text"].get<std::string>().find(mail.body), 0u);
    EXPECT_EQ(parsed["parts"][1]["content_type"], "text/csv");
    EXPECT_EQ(parsed["parts"][1]["filename"], "lumitra-data-20261218.csv");
    EXPECT_EQ(parsed["parts"][1]["disposition"], "attachment");
    EXPECT_EQ(parsed["parts"][1]["text"], csv);
}

TEST(MimeMessageTest, NonAsciiTextsSurviveEncoding)
{
    MailMessage mail;
    // Too long for one encoded word and ending in a four-byte character, so the encoder must split
    // it without cutting a character in two.
    mail.subject = "Lumitra – Rückmeldung zu Ihrer Messung, bitte lesen Sie alles bis zum Ende 💓";
    // Leading blank lines, a space before a line end, a line of over 200 characters and a literal
    // "=" are what a transfer encoding can easily damage.
    mail.body = std::string(30, '\n') + "Grüße\nline with trailing space \n" + std::string(200, 'x') + "=end";
    mail.attachments.push_back({"\x00\x01\xff binary", "application/octet-stream", "Messung Äpfel.bin"});
    // Sets the data again with its length, 10 bytes, because the literal above, taken as a C
    // string, ends at its first byte.
    mail.attachments[0].data = std::string("\x00\x01\xff binary", 10);

    const auto parsed = parseWithPython(buildMimeMessage(mail));
    EXPECT_EQ(parsed["subject"], mail.subject);
    // Without recipients there is no To header at all.
    EXPECT_TRUE(parsed["to"].is_null());
    EXPECT_LE(parsed["longest_line"].get<int>(), 78);
    ASSERT_EQ(parsed["parts"].size(), 2u);
    EXPECT_EQ(parsed["parts"][0]["content_type"], "text/plain");
    // line ends come back as CRLF from the transfer encoding
    std::string body = parsed["parts"][0]["text"];
    std::erase(body, '\r');
    EXPECT_EQ(body, mail.body);
    EXPECT_EQ(parsed["parts"][1]["filename"], "Messung Äpfel.bin");
    EXPECT_EQ(parsed["parts"][1]["hex"], "0001ff2062696e617279");
}

TEST(MimeMessageTest, LongAndNonAsciiHeadersAreFoldedAndEncoded)
{
    MailMessage mail;
    for (int i = 0; i < 40; ++i)
        mail.toRecipients.push_back("Jörg Müller " + std::to_string(i) + " <joerg" + std::to_string(i) + "@example.org>");
    mail.toRecipients.push_back("plain@example.org");
    mail.toRecipients.push_back("ünïcode@example.org");
    mail.subject = "word ";
    for (int i = 0; i < 300; ++i)
        mail.subject += "measurement ";
    // This run has no space to fold at, so folding between words is not enough to keep the lines
    // within the limit.
    mail.subject += std::string(1200, 'y');
    mail.body = "body";
    const std::string longName = "Messung " + std::string(300, 'a') + " Äpfel.csv";
    mail.attachments.push_back({"1,2\n", "text/csv", longName});

    const std::string message = buildMimeMessage(mail);
    // The first empty line ends the message's own headers; those of the parts come later and are
    // not covered by this loop.
    const std::string headers = message.substr(0, message.find("\r\n\r\n"));
    // Without the cast a signed char above 0x7f would be negative and pass the check.
    for (const char c : headers)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "raw 8-bit in the headers";
    const auto parsed = parseWithPython(message);
    // 998 is the hard limit for a mail line, looser than the 78 asked for in the other tests.
    EXPECT_LE(parsed["longest_line"].get<int>(), 998);
    EXPECT_TRUE(parsed["defects"].empty()) << parsed["defects"];
    EXPECT_EQ(parsed["subject"], mail.subject);
    const std::string to = parsed["to"];
    // The last of the numbered recipients, to show that a long list is not cut.
    EXPECT_NE(to.find("Jörg Müller 39 <joerg39@example.org>"), std::string::npos) << to;
    EXPECT_NE(to.find("plain@example.org"), std::string::npos) << to;
    ASSERT_EQ(parsed["parts"].size(), 2u);
    EXPECT_EQ(parsed["parts"][1]["filename"], longName);
}

TEST(MimeMessageTest, LineBreaksCannotInjectHeaders)
{
    MailMessage mail;
    mail.toRecipients = {"a@example.org\r\nBcc: victim@example.org"};
    mail.subject = "Hello\r\nBcc: victim@example.org";
    mail.body = "body";
    const std::string message = buildMimeMessage(mail);
    // Looks for the name at the start of a line, where it would be a header of its own; the words
    // may remain inside another value.
    EXPECT_EQ(message.find("\r\nBcc:"), std::string::npos);
    const auto parsed = parseWithPython(message);
    EXPECT_EQ(parsed["parts"].size(), 1u);
}

} // namespace
} // namespace lumitra::platform::mail
