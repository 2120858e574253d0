/*
 * Keeps the user's address as one text under a single key of the user defaults. Trimming happens
 * on the way in, so get() does none.
 */
#include "support/UserEmail.h"

#include "history/UserDefaults.h"
#include "platform/foundation/TextTrim.h"

namespace lumitra::support::UserEmail {

std::string trimBlanksAndTabs(std::string_view text) { return std::string(platform::foundation::trimmed(text, " \t")); }

// The form of the address is not checked; a text of blanks alone is stored as an empty one.
void set(history::UserDefaults& defaults, std::string_view email)
{
    defaults.setObject(platform::store::StoreValue(trimBlanksAndTabs(email)), SupportKey::kEmail);
}

bool has(history::UserDefaults& defaults) { return defaults.hasValueForKey(SupportKey::kEmail); }

std::optional<std::string> get(history::UserDefaults& defaults) { return defaults.stringForKey(SupportKey::kEmail); }

void remove(history::UserDefaults& defaults) { defaults.removeObjectForKey(SupportKey::kEmail); }

} // namespace lumitra::support::UserEmail
