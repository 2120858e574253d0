#pragma once

#include "platform/foundation/DeviceLocale.h"
#include "platform/foundation/Instant.h"
#include "platform/mail/MailMessage.h"
#include "history/MeasurementRecord.h"

#include <string>
#include <vector>

namespace lumitra::exchange {

inline constexpr const char* kFhirMimeType = "application/fhir+json";

// "lumitra-data-yyyyMMdd.fhir.json" for the day of `today` in the user's time zone.
std::string fhirFileName(platform::foundation::Instant today, const platform::foundation::DeviceLocale& locale);

// The results mail with the records as a FHIR R4 Bundle attached, beside
// the text and CSV mails.
platform::mail::MailMessage fhirMail(const std::vector<history::MeasurementRecord>& records, const std::string& storeAddress, platform::foundation::Instant today,
                     const platform::foundation::DeviceLocale& locale);

} // namespace lumitra::exchange
