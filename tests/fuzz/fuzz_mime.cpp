// The MIME builder, given what a user can type or name: recipients, a
// subject, a body and an attachment's name and bytes (the input's fields,
// separated by NUL). The message must parse back to the same texts and keep
// to RFC 5322: CRLF lines of at most 998 characters, headers of 7-bit ASCII.
#include "FuzzSupport.h"

#include "MimeReader.h"
#include "platform/mail/MimeMessage.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    const std::string bytes = fuzz::bytesOf(data, size);
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (fields.size() < 5) {
        const auto end = std::min(bytes.find('\0', at), bytes.size());
        fields.push_back(at < bytes.size() ? bytes.substr(at, end - at) : std::string());
        at = end + 1;
    }
    platform::mail::MailMessage mail;
    for (std::size_t start = 0; start < fields[0].size();) {
        const auto comma = std::min(fields[0].find(',', start), fields[0].size());
        mail.toRecipients.push_back(fields[0].substr(start, comma - start));
        start = comma + 1;
    }
    mail.subject = fields[1];
    mail.body = fields[2];
    mail.bodyIsHTML = !fields[2].empty() && fields[2][0] == '<';
    if (!fields[3].empty())
        mail.attachments.push_back({fields[4], "text/csv", fields[3]});

    const std::string message = platform::mail::buildMimeMessage(mail, platform::mail::MimeEnvelope{"", {}, "seed"});
    fuzz::checkMimeMessage(message, mail);
    return 0;
}
