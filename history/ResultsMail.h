#pragma once

#include "platform/foundation/Instant.h"
#include "platform/mail/MailMessage.h"
#include "history/MeasurementRecord.h"

#include <string>
#include <vector>

namespace lumitra::platform::foundation {
struct DeviceLocale;
} // namespace lumitra::platform::foundation

namespace lumitra::history {

class DeviceDateFormatter;

// The two mails of selected history records: the export lines as HTML
// text, or as a CSV attachment. Both bodies invite the reader to the
// application's store page at `storeAddress`; neither has a recipient.
namespace ResultsMail {

inline constexpr const char* kSubject = "Lumitra data";
inline constexpr const char* kCsvType = "text/csv";

// "lumitra-data-yyyyMMdd.csv" for the day of `today` in the user's time zone.
std::string attachmentFileName(platform::foundation::Instant today, const platform::foundation::DeviceLocale& locale);

// Subject, HTML body: the invitation paragraph, then the export lines
// joined with "<br>".
platform::mail::MailMessage textMail(const std::vector<const MeasurementRecord*>& records, const std::string& storeAddress,
                     const DeviceDateFormatter& exportDates);

// Subject, HTML body with the invitation sentence, and the export lines
// joined with "\n" (none after the last) as a UTF-8 "text/csv" attachment.
platform::mail::MailMessage csvMail(const std::vector<const MeasurementRecord*>& records, const std::string& storeAddress,
                    const DeviceDateFormatter& exportDates, platform::foundation::Instant today, const platform::foundation::DeviceLocale& locale);

// The invitation sentence with its link, as HTML.
std::string invitationHtml(const std::string& storeAddress);
std::string escapeHtml(const std::string& text);

} // namespace ResultsMail
} // namespace lumitra::history
