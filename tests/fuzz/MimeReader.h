#pragma once

#include "platform/mail/MailMessage.h"

#include <string>

namespace lumitra::fuzz {

// Reads a message of buildMimeMessage back, independently of the builder,
// and aborts on any difference from the mail it was built from, or on a
// line or header that RFC 5322 does not allow.
void checkMimeMessage(const std::string& message, const platform::mail::MailMessage& mail);

} // namespace lumitra::fuzz
