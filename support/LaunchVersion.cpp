/*
 * Compares the running version with the one stored at the last launch. The stored text is read
 * before it is replaced, since both flags depend on the old value.
 */
#include "support/LaunchVersion.h"

#include "history/UserDefaults.h"

namespace lumitra::support {

LaunchVersion LaunchVersion::record(history::UserDefaults& defaults, const std::string& current)
{
    LaunchVersion launch;
    const auto last = defaults.stringForKey(SupportKey::kLastLaunchedVersion);
    launch.firstLaunch = !last.has_value();
    launch.versionChanged = last.has_value() && *last != current;
    if (!last || *last != current)
        defaults.setObject(platform::store::StoreValue(current), SupportKey::kLastLaunchedVersion);
    return launch;
}

} // namespace lumitra::support
