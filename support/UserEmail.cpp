#include "support/UserEmail.h"

#include "history/HistoryStore.h"
#include "history/UserDefaults.h"

namespace lumitra::Utils {

std::string trimBlanksAndTabs(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

void setEmail(std::string_view email)
{
    UserDefaults::standardUserDefaults().setObject(StoreValue(trimBlanksAndTabs(email)), SupportKey::kEmail);
}

bool hasEmail() { return doesValueExist(SupportKey::kEmail); }

std::optional<std::string> getEmail() { return UserDefaults::standardUserDefaults().stringForKey(SupportKey::kEmail); }

void removeEmail() { UserDefaults::standardUserDefaults().removeObjectForKey(SupportKey::kEmail); }

} // namespace lumitra::Utils
