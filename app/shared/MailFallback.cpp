#include "app/shared/MailFallback.h"

#include "app/shared/FileChooser.h"
#include "exchange/ExportFile.h"
#include "platform/mail/MimeMessage.h"
#include "platform/ui/AlertHelpers.h"
#include "platform/ui/AlertPresenter.h"

#include <QPointer>
#include <QWidget>

#include <cctype>
#include <memory>

namespace lumitra::MailFallback {
namespace {

// The subject as a file name: letters, digits and single dashes.
QString fileNameFor(const std::string& subject)
{
    std::string name;
    for (const char c : subject) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    while (!name.empty() && name.back() == '-')
        name.pop_back();
    return QString::fromStdString(name.empty() ? std::string("message") : name) + QStringLiteral(".eml");
}

void save(QWidget* parent, const MailMessage& message, AlertPresenter* alerts)
{
    FileChooser::Request request;
    request.purpose = FileChooser::Request::Purpose::Save;
    request.title = QStringLiteral("Save the message");
    request.suggestedName = fileNameFor(message.subject);
    request.filter = QStringLiteral("E-mail message (*.eml)");
    const auto path = FileChooser::choose(parent, request);
    if (!path)
        return;
    std::string problem;
    if (!writeExportFile(path->toStdString(), buildMimeMessage(message), problem)) {
        showOkAlert(problem + "; nothing was saved.", "Not saved", alerts);
        return;
    }
    showOkAlert("The message was saved to " + path->toStdString() + ". Open it in your mail program to send it.",
                "Saved", alerts);
}

} // namespace

void offerSaving(QWidget* parent, MailMessage message, AlertPresenter* alerts)
{
    if (!alerts)
        return;
    PopupRequest request;
    request.kind = PopupKind::Warning;
    request.title = "No mail program";
    request.subtitle = kNoMailProgram;
    request.closeButtonTitle = "Cancel";
    request.closeOnTapOutside = true;
    QPointer<QWidget> window(parent);
    auto kept = std::make_shared<MailMessage>(std::move(message));
    request.buttons.push_back({"Save as a file\u2026", [window, kept, alerts] { save(window, *kept, alerts); }, {}});
    alerts->showPopup(std::move(request));
}

} // namespace lumitra::MailFallback
