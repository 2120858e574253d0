/*
 * Builds the two mails of selected records from the same export lines. Both bodies are HTML and
 * carry the invitation sentence; textMail puts the lines in the body, csvMail in an attachment.
 * Text placed in HTML goes through escapeHtml first, while the attachment takes the lines as they
 * are.
 */
#include "history/ResultsMail.h"

#include "history/DeviceDateFormatter.h"
#include "history/HistoryExport.h"
#include "platform/foundation/DeviceLocale.h"

namespace lumitra::history::ResultsMail {

std::string escapeHtml(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // Each input character is looked at once, so the & of an added entity is not escaped again:
    // "a<b" becomes "a&lt;b".
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string invitationHtml(const std::string& storeAddress)
{
    // The address stands inside a double-quoted attribute, so a quote in it must be escaped or it
    // would end the link early.
    return "The heart rate and saturation data have been measured with the Lumitra app. "
           "It can be downloaded from <a href=\"" +
           escapeHtml(storeAddress) + "\">the Lumitra download page</a>.";
}

std::string attachmentFileName(platform::foundation::Instant today, const platform::foundation::DeviceLocale& locale)
{
    return "lumitra-data-" + DeviceDateFormatter::withPattern("yyyyMMdd", locale).format(today) + ".csv";
}

platform::mail::MailMessage textMail(const std::vector<const MeasurementRecord*>& records, const std::string& storeAddress,
                     const DeviceDateFormatter& exportDates)
{
    std::vector<std::string> lines = exportLines(records, exportDates);
    // Escaped line by line before joining; escaping the joined text would turn the <br> tags into
    // visible text.
    for (auto& line : lines)
        line = escapeHtml(line);
    platform::mail::MailMessage mail;
    mail.subject = kSubject;
    mail.bodyIsHTML = true;
    mail.body = "<p>" + invitationHtml(storeAddress) + "</p><p>" + joinLines(lines, "<br>") + "</p>";
    return mail;
}

platform::mail::MailMessage csvMail(const std::vector<const MeasurementRecord*>& records, const std::string& storeAddress,
                    const DeviceDateFormatter& exportDates, platform::foundation::Instant today, const platform::foundation::DeviceLocale& locale)
{
    platform::mail::MailMessage mail;
    mail.subject = kSubject;
    mail.bodyIsHTML = true;
    mail.body = invitationHtml(storeAddress);
    // No HTML escaping here, or a CSV reader would show "&amp;" where the record has "&".
    mail.attachments.push_back(
        {joinLines(exportLines(records, exportDates), "\n"), kCsvType, attachmentFileName(today, locale)});
    return mail;
}

} // namespace lumitra::history::ResultsMail
