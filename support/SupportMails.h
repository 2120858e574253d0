#pragma once

#include "platform/mail/MailMessage.h"

#include <string>

namespace lumitra::support {

struct ApplicationSettings;

// The facts a feedback mail carries below the user's text.
struct FeedbackFacts {
    std::string appName;
    std::string shortVersion;
    std::string build;
    std::string systemVersion;
    std::string modelName;
};

// Three empty lines to type in, the marker line, the confirmation sentence
// and the facts, one a line; no final line break.
std::string feedbackBody(const FeedbackFacts& facts);

// To the support address, subject "Lumitra Support", the body as plain text.
platform::mail::MailMessage feedbackMail(const FeedbackFacts& facts, const ApplicationSettings& settings);

// No recipients; an HTML body of three paragraphs linking the store page.
platform::mail::MailMessage invitationMail(const ApplicationSettings& settings);

// Text made safe inside HTML: & < > " and ' as entities.
std::string htmlEscaped(const std::string& text);

} // namespace lumitra::support
