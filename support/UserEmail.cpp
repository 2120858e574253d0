#include "support/UserEmail.h"

#include "history/UserDefaults.h"
#include "platform/foundation/TextTrim.h"

namespace lumitra::UserEmail {

std::string trimBlanksAndTabs(std::string_view text) { return std::string(platform::foundation::trimmed(text, " \t")); }

void set(UserDefaults& defaults, std::string_view email)
{
    defaults.setObject(platform::store::StoreValue(trimBlanksAndTabs(email)), SupportKey::kEmail);
}

bool has(UserDefaults& defaults) { return defaults.hasValueForKey(SupportKey::kEmail); }

std::optional<std::string> get(UserDefaults& defaults) { return defaults.stringForKey(SupportKey::kEmail); }

void remove(UserDefaults& defaults) { defaults.removeObjectForKey(SupportKey::kEmail); }

} // namespace lumitra::UserEmail
