#include "platform/mail/EmailAddress.h"

#include "platform/foundation/Log.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace lumitra::platform::mail {
namespace {

constexpr char16_t kPattern[] = u"^[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,4}$";

} // namespace

bool isEmailAddress(std::string_view email)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(email.data(), static_cast<int32_t>(email.size())));
    std::unique_ptr<icu::RegexMatcher> matcher(
        new icu::RegexMatcher(icu::UnicodeString(kPattern), text, UREGEX_CASE_INSENSITIVE, status));
    if (U_FAILURE(status)) {
        LUMITRA_WARNING("The address pattern cannot be used: %s", u_errorName(status));
        return false;
    }
    // The whole text must match: "$" alone would also accept a final line
    // break, and nothing may follow the address.
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

} // namespace lumitra::platform::mail
