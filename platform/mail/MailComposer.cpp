/*
 * Keeps the installed composer in a function-local static; the getter lends a raw pointer and
 * takes no share in its ownership.
 */
#include "platform/mail/MailMessage.h"

namespace lumitra {
namespace {
std::shared_ptr<MailComposer>& installed()
{
    static std::shared_ptr<MailComposer> composer;
    return composer;
}
} // namespace

MailComposer* defaultMailComposer() { return installed().get(); }
void setDefaultMailComposer(std::shared_ptr<MailComposer> composer) { installed() = std::move(composer); }

} // namespace lumitra
