#include "support/UserEmail.h"

#include "history/UserDefaults.h"
#include "platform/foundation/TextTrim.h"

namespace lumitra::Utils {

std::string trimBlanksAndTabs(std::string_view text) { return std::string(trimmed(text, " \t")); }

void setEmail(UserDefaults& defaults, std::string_view email)
{
    defaults.setObject(StoreValue(trimBlanksAndTabs(email)), SupportKey::kEmail);
}

bool hasEmail(UserDefaults& defaults) { return defaults.hasValueForKey(SupportKey::kEmail); }

std::optional<std::string> getEmail(UserDefaults& defaults) { return defaults.stringForKey(SupportKey::kEmail); }

void removeEmail(UserDefaults& defaults) { defaults.removeObjectForKey(SupportKey::kEmail); }

} // namespace lumitra::Utils
