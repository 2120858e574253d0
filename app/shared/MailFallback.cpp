/*
 * Offers to save a mail message as an .eml file when it can't be sent. offerSaving() puts up a
 * popup whose save button runs save(); that asks for a path, writes the message in MIME form and
 * reports the outcome in a further alert. The button's action holds the message itself but just
 * plain pointers to the presenter and the chooser, so both must still exist when it is pressed.
 */
#include "app/shared/MailFallback.h"

#include "platform/ui/FileChooser.h"
#include "exchange/ExportFile.h"
#include "platform/mail/MimeMessage.h"
#include "platform/ui/AlertHelpers.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/foundation/Translation.h"

#include <cctype>
#include <memory>

namespace lumitra::app::MailFallback {
namespace {

// The subject as a file name: letters, digits and single dashes.
std::string fileNameFor(const std::string& subject)
{
    // A run of other characters becomes one dash, and none is put at the start: "Results: May (2)"
    // gives "results-may-2-", whose last dash is trimmed below. The casts matter because isalnum
    // and tolower are undefined for negative char values.
    std::string name;
    for (const char c : subject) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    while (!name.empty() && name.back() == '-')
        name.pop_back();
    // A subject with nothing to keep, such as "?!", becomes "message.eml".
    return (name.empty() ? std::string("message") : name) + ".eml";
}

void save(const platform::mail::MailMessage& message, platform::ui::AlertPresenter* alerts, platform::ui::FileChooser* files)
{
    platform::ui::FileChooser::Request request;
    request.purpose = platform::ui::FileChooser::Request::Purpose::Save;
    request.title = _("Save the message");
    request.suggestedName = fileNameFor(message.subject);
    request.filter = _("E-mail message (*.eml)");
    const auto chosen = platform::ui::chooseFile(files, request);
    // Without a chosen file nothing is written and no alert follows.
    if (!chosen)
        return;
    const std::string& path = chosen->path;
    std::string problem;
    if (!exchange::writeExportFile(path, platform::mail::buildMimeMessage(message), problem)) {
        platform::ui::showOkAlert(withValues(_("%1; nothing was saved."), {problem}), _("Not saved"), alerts);
        return;
    }
    platform::ui::showOkAlert(withValues(_("The message was saved to %1. Open it in your mail program to send it."), {path}),
                _("Saved"), alerts);
}

} // namespace

void offerSaving(platform::mail::MailMessage message, platform::ui::AlertPresenter* alerts, platform::ui::FileChooser* files)
{
    if (!alerts)
        return;
    platform::ui::PopupRequest request;
    request.kind = platform::ui::PopupKind::Warning;
    request.title = _("No mail program");
    request.subtitle = _(kNoMailProgram);
    request.closeButtonTitle = _("Cancel");
    request.closeOnTapOutside = true;
    // Shared, so that copying the button's action copies a pointer and not the message with its
    // attachments.
    auto kept = std::make_shared<platform::mail::MailMessage>(std::move(message));
    request.buttons.push_back({_("Save as a file\u2026"), [kept, alerts, files] { save(*kept, alerts, files); }, {}});
    alerts->showPopup(std::move(request));
}

} // namespace lumitra::app::MailFallback
