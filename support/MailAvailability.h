#pragma once

namespace lumitra::MailAvailability {

// Whether mail can be written here: a mail composer is installed and it can
// send.
bool canSendMail();

} // namespace lumitra::MailAvailability
