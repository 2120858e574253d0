#pragma once

namespace lumitra::platform::mail {
class MailComposer;
} // namespace lumitra::platform::mail

namespace lumitra::support {
}

namespace lumitra::support::MailAvailability {

// Whether mail can be written here: there is a mail composer and it can send.
bool canSendMail(const platform::mail::MailComposer* composer);

} // namespace lumitra::support::MailAvailability
