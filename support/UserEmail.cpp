#include "support/UserEmail.h"

#include "history/UserDefaults.h"
#include "platform/foundation/TextTrim.h"

namespace lumitra::UserEmail {

std::string trimBlanksAndTabs(std::string_view text) { return std::string(trimmed(text, " \t")); }

void set(std::string_view email)
{
    UserDefaults::standardUserDefaults().setObject(StoreValue(trimBlanksAndTabs(email)), SupportKey::kEmail);
}

bool has() { return UserDefaults::standardUserDefaults().hasValueForKey(SupportKey::kEmail); }

std::optional<std::string> get() { return UserDefaults::standardUserDefaults().stringForKey(SupportKey::kEmail); }

void remove() { UserDefaults::standardUserDefaults().removeObjectForKey(SupportKey::kEmail); }

} // namespace lumitra::UserEmail
