#pragma once

namespace lumitra::app::InfoScreenNames {

// The information pages that the options list opens; the layout's own
// screen names are in MainLayout.
inline constexpr const char* kHowItWorks = "DocumentViewController:howItWorks";
inline constexpr const char* kTerms = "DocumentViewController:terms";
inline constexpr const char* kAbout = "AboutViewController";
inline constexpr const char* kHealthHowto = "HKHowtoViewController";

} // namespace lumitra::app::InfoScreenNames
