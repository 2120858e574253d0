#include "support/DiagnosticsOption.h"

#include "history/UserDefaults.h"

namespace lumitra::DiagnosticsOption {
namespace {

bool& forThisRun()
{
    static bool value = false;
    return value;
}

} // namespace

bool isOn()
{
    if (forThisRun())
        return true;
    const auto stored = UserDefaults::standardUserDefaults().valueForKey(SupportKey::kShowDiagnostics);
    return stored && stored->boolean() && *stored->boolean();
}

void set(bool show) { UserDefaults::standardUserDefaults().setBool(show, SupportKey::kShowDiagnostics); }

void setForThisRun(bool show) { forThisRun() = show; }

} // namespace lumitra::DiagnosticsOption
