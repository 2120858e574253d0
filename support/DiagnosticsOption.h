#pragma once

#include <string_view>

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::support {


namespace SupportKey {
inline constexpr std::string_view kShowDiagnostics = "showDiagnostics";
}

// Whether the measurement screen shows the SpO2 estimator's diagnostic
// line: asked for in the options (kept in the defaults) or for this run
// only (the application's --diagnostics flag). Off unless asked for.
class DiagnosticsOption {
public:
    explicit DiagnosticsOption(history::UserDefaults& defaults) : defaults_(defaults) {}

    bool shown() const;
    void setShown(bool show);
    void setShownForThisRun(bool show) { forThisRun_ = show; }

private:
    history::UserDefaults& defaults_;
    bool forThisRun_ = false;
};

} // namespace lumitra::support
