/*
 * Treats a missing mail composer as unable to send and otherwise asks it.
 */
#include "support/MailAvailability.h"

#include "platform/mail/MailMessage.h"

namespace lumitra::Utils {

bool isEmailConfiguredOnDevice()
{
    const MailComposer* composer = defaultMailComposer();
    return composer && composer->canSendMail();
}

} // namespace lumitra::Utils
