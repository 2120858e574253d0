/*
 * The flag for this run wins over the stored choice and is not saved; a stored value that is not a
 * boolean counts as off.
 */
#include "support/DiagnosticsOption.h"

#include "history/UserDefaults.h"

namespace lumitra::support {

bool DiagnosticsOption::shown() const
{
    if (forThisRun_)
        return true;
    const auto stored = defaults_.valueForKey(SupportKey::kShowDiagnostics);
    return stored && stored->boolean() && *stored->boolean();
}

void DiagnosticsOption::setShown(bool show) { defaults_.setBool(show, SupportKey::kShowDiagnostics); }

} // namespace lumitra::support
