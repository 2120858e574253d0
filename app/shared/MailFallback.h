#pragma once

#include "platform/mail/MailMessage.h"
#include "platform/foundation/Translation.h"

namespace lumitra::platform::ui {
class AlertPresenter;
class FileChooser;
} // namespace lumitra::platform::ui

namespace lumitra::app {


namespace MailFallback {

// Said when no mail program can send: the message can be saved instead.
inline constexpr const char* kNoMailProgram =
    N_("No mail program is set up on this computer. You can save the message as a file (.eml) that any mail "
    "program or web mail opens, attachments included.");

// Instead of a dead end when no mail program is set up: offers saving the
// message, with its attachments, as an .eml file chosen with `files`.
// Without `alerts` nothing is offered.
void offerSaving(platform::mail::MailMessage message, platform::ui::AlertPresenter* alerts, platform::ui::FileChooser* files);

} // namespace MailFallback
} // namespace lumitra::app
