#pragma once

#include "platform/mail/MailMessage.h"

#include <nlohmann/json.hpp>

#include <string>

namespace lumitra::testing {

// What Python's email package makes of a message (see tests/testing/mime_parse.py).
nlohmann::json parseMimeWithPython(const std::string& message);
// The mail built as an RFC 5322 message, then parsed by Python.
nlohmann::json parseMailWithPython(const platform::mail::MailMessage& mail);
// The first part's text with CRLF line ends back to LF, without the line
// break that closes a message body.
std::string firstPartText(const nlohmann::json& parsed);

} // namespace lumitra::testing
