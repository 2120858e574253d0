#pragma once

#include "platform/mail/MailMessage.h"

#include <vector>

namespace lumitra::testing {

// The platform's mail composer, as a test sees it: keeps every mail it is
// given with its completion, so the test can answer as the user would.
class MailComposerRecorder final : public platform::mail::MailComposer {
public:
    bool canSendMail() const override { return canSend; }
    void compose(platform::mail::MailMessage message, Completion completion) override
    {
        mails.push_back(std::move(message));
        completions.push_back(std::move(completion));
    }

    bool canSend = true;
    std::vector<platform::mail::MailMessage> mails;
    std::vector<Completion> completions;
};

} // namespace lumitra::testing
