/*
 * Combines a stored option with a flag that lasts for the process; either one turns the
 * diagnostics on.
 */
#include "support/DiagnosticsOption.h"

#include "history/UserDefaults.h"

namespace lumitra::Utils {
namespace {

bool& forThisRun()
{
    static bool value = false;
    return value;
}

} // namespace

bool showsDiagnostics()
{
    // Setting the run flag to false does not hide diagnostics that the stored option asks for.
    if (forThisRun())
        return true;
    const auto stored = UserDefaults::standardUserDefaults().valueForKey(SupportKey::kShowDiagnostics);
    return stored && stored->boolean() && *stored->boolean();
}

void setShowsDiagnostics(bool show) { UserDefaults::standardUserDefaults().setBool(show, SupportKey::kShowDiagnostics); }

void setShowsDiagnosticsForThisRun(bool show) { forThisRun() = show; }

} // namespace lumitra::Utils
