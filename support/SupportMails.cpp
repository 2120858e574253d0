/*
 * Builds the feedback and invitation mails from the application settings and the given facts, and
 * leaves sending them to the caller. Feedback is plain text joined from fixed lines; the
 * invitation is HTML, so its link is escaped first.
 */
#include "support/SupportMails.h"

#include "support/ApplicationSettings.h"
#include "support/StoreAddresses.h"

#include <array>

namespace lumitra::support {

std::string feedbackBody(const FeedbackFacts& facts)
{
    // The first item has two line breaks and the join adds a third, which makes the three empty
    // lines above the marker.
    const std::array<std::string, 8> items{
        "\n\n",
        "## Please type your feedback above this line ##",
        "",
        "You will receive an email from us to confirm that we have received your feedback",
        "",
        "App: " + facts.appName + " " + facts.shortVersion + " (" + facts.build + ")",
        "System Version: " + facts.systemVersion,
        "Model: " + facts.modelName,
    };
    std::string body;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            body += '\n';
        body += items[i];
    }
    return body;
}

platform::mail::MailMessage feedbackMail(const FeedbackFacts& facts, const ApplicationSettings& settings)
{
    platform::mail::MailMessage mail;
    mail.subject = "Lumitra Support";
    mail.body = feedbackBody(facts);
    mail.bodyIsHTML = false;
    mail.toRecipients = {settings.supportAddress};
    return mail;
}

std::string htmlEscaped(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // A single pass over the source text, so the ampersand of an entity just written is not
    // escaped again.
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

platform::mail::MailMessage invitationMail(const ApplicationSettings& settings)
{
    platform::mail::MailMessage mail;
    mail.subject = "Check out Kestrel Lumitra app";
    // The store link has an ampersand in its query, between "ls=1" and "mt=8", which must become
    // an entity inside the href attribute.
    mail.body = "<p>This app measures heart rate and SpO2 with your computer's camera.</p>"
                "<p>Check out Kestrel Lumitra:</p>"
                "<p><a href=\"" +
                htmlEscaped(storeLinkAddress(settings)) + "\">the Lumitra download page</a></p>";
    mail.bodyIsHTML = true;
    return mail;
}

} // namespace lumitra::support
