/*
 * A null composer gives false, and the short-circuit keeps it from being called.
 */
#include "support/MailAvailability.h"

#include "platform/mail/MailMessage.h"

namespace lumitra::support::MailAvailability {

bool canSendMail(const platform::mail::MailComposer* composer)
{
    return composer && composer->canSendMail();
}

} // namespace lumitra::support::MailAvailability
