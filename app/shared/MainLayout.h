#pragma once

#include "platform/ui/qt/ScreenNavigator.h"

namespace lumitra::app {

// The screen layout "Main": the measurement screen first; swipes lead to
// the options and results screens, the results to the charts. Screens are
// created by these identifiers from the registry, so each screen registers
// itself under its name.
namespace MainLayout {
inline constexpr const char* kOptionsScreen = "TableViewController";
inline constexpr const char* kResultsScreen = "ResultsViewController";
inline constexpr const char* kChartScreen = "ChartResultsViewController";
inline constexpr const char* kIntroScreen = "intro";
inline constexpr const char* kFaqScreen = "faq2";
inline constexpr const char* kHealthHowtoScreen = "HKHowtoPageViewController";
inline constexpr const char* kHealthHowtoPage = "HKHowtoPageContentController";
// Options › Calibrate SpO2.
inline constexpr const char* kSpo2CalibrationScreen = "Spo2CalibrationViewController";

platform::ui::ScreenLayout layout();
} // namespace MainLayout

} // namespace lumitra::app
