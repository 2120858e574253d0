/*
 * Builds the results mail with the records attached as one FHIR JSON file; the subject, the HTML
 * body and the base of the file name come from ResultsMail.
 */
#include "exchange/FhirMail.h"

#include "exchange/FhirExport.h"
#include "history/ResultsMail.h"

namespace lumitra::exchange {

std::string fhirFileName(platform::foundation::Instant today, const platform::foundation::DeviceLocale& locale)
{
    // The CSV ending is swapped for the FHIR one, so "x.csv" becomes "x.fhir.json"; a name without
    // it just gains the new ending.
    std::string name = history::ResultsMail::attachmentFileName(today, locale);
    if (name.ends_with(".csv"))
        name.resize(name.size() - 4);
    return name + ".fhir.json";
}

platform::mail::MailMessage fhirMail(const std::vector<history::MeasurementRecord>& records, const std::string& storeAddress, platform::foundation::Instant today,
                     const platform::foundation::DeviceLocale& locale)
{
    platform::mail::MailMessage mail;
    mail.subject = history::ResultsMail::kSubject;
    mail.body = history::ResultsMail::invitationHtml(storeAddress);
    mail.bodyIsHTML = true;
    mail.attachments.push_back(
        {fhirExportOfRecords(records, locale).text, kFhirMimeType, fhirFileName(today, locale)});
    return mail;
}

} // namespace lumitra::exchange
