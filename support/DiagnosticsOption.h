#pragma once

#include <string_view>

namespace lumitra {

namespace SupportKey {
inline constexpr std::string_view kShowDiagnostics = "showDiagnostics";
}

namespace DiagnosticsOption {

// Whether the measurement screen shows the SpO2 estimator's diagnostic
// line: asked for in the options (kept) or for this run only (the
// application's --diagnostics flag). Off unless asked for.
bool isOn();
void set(bool show);
void setForThisRun(bool show);

} // namespace DiagnosticsOption
} // namespace lumitra
