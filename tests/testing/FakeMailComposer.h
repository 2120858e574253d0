#pragma once

#include "platform/mail/MailMessage.h"

#include <memory>
#include <vector>

namespace lumitra::testing {

// Keeps what the screens compose; the test answers each completion.
class FakeMailComposer final : public platform::mail::MailComposer {
public:
    bool canSendMail() const override { return canSend; }
    void compose(platform::mail::MailMessage message, Completion completion) override
    {
        composed.push_back(std::move(message));
        completions.push_back(std::move(completion));
    }

    bool canSend = true;
    std::vector<platform::mail::MailMessage> composed;
    std::vector<Completion> completions;
};

} // namespace lumitra::testing
