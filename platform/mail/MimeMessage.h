#pragma once

#include "platform/mail/MailMessage.h"

#include <chrono>
#include <string>
#include <string_view>

namespace lumitra::platform::mail {

// Envelope details of a message that the composer does not choose.
struct MimeEnvelope {
    std::string from;  // empty: no From header (the mail client fills it in)
    std::chrono::system_clock::time_point date = std::chrono::system_clock::now();
    std::string boundarySeed; // makes the part boundary; any text
};

// An RFC 5322 message with MIME parts: the body as text/html or text/plain
// in UTF-8 (quoted-printable), each attachment base64-encoded with its type
// and file name, header texts RFC 2047-encoded where they are not plain
// ASCII. Lines end in CRLF.
std::string buildMimeMessage(const MailMessage& message, const MimeEnvelope& envelope = {});

std::string base64Encode(std::string_view bytes);
// A header value as RFC 2047 encoded words when it holds anything but
// printable ASCII; unchanged otherwise.
std::string encodeHeaderText(std::string_view text);
std::string quotedPrintableEncode(std::string_view text);

} // namespace lumitra::platform::mail
