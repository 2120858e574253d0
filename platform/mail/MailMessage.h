#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumitra::platform::mail {

struct MailAttachment {
    std::string data;     // the bytes
    std::string mimeType; // e.g. "text/csv"
    std::string fileName;
};

// A mail as a screen composes it, before it becomes an RFC 5322 message.
struct MailMessage {
    std::vector<std::string> toRecipients;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<MailAttachment> attachments;
};

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

// The platform's mail composer: shows a composed mail to the user, who sends,
// saves or cancels it; the completion runs once with the result (and, for a
// failure, a description of the error).
class MailComposer {
public:
    using Completion = std::function<void(MailComposeResult result, const std::string& error)>;
    virtual ~MailComposer() = default;
    virtual bool canSendMail() const = 0;
    virtual void compose(MailMessage message, Completion completion) = 0;
};

} // namespace lumitra::platform::mail
