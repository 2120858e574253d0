#pragma once

namespace lumitra {
class MailComposer;
}

namespace lumitra::MailAvailability {

// Whether mail can be written here: there is a mail composer and it can send.
bool canSendMail(const MailComposer* composer);

} // namespace lumitra::MailAvailability
