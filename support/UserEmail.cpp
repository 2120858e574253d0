#include "support/UserEmail.h"

#include "history/UserDefaults.h"
#include "platform/foundation/TextTrim.h"

namespace lumitra::Utils {

std::string trimBlanksAndTabs(std::string_view text) { return std::string(trimmed(text, " \t")); }

void setEmail(std::string_view email)
{
    UserDefaults::standardUserDefaults().setObject(StoreValue(trimBlanksAndTabs(email)), SupportKey::kEmail);
}

bool hasEmail() { return UserDefaults::standardUserDefaults().hasValueForKey(SupportKey::kEmail); }

std::optional<std::string> getEmail() { return UserDefaults::standardUserDefaults().stringForKey(SupportKey::kEmail); }

void removeEmail() { UserDefaults::standardUserDefaults().removeObjectForKey(SupportKey::kEmail); }

} // namespace lumitra::Utils
