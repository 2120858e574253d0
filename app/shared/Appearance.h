#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace lumitra {

// The global appearance: how every element of a kind looks, now and when
// it is created later. It is one application style sheet; widgets take
// part by kind through the dynamic property "appearanceKind" (item views
// by their class):
//   "navigationBar"    background "topbar.png", title white, buttons in the tint
//   "pageControl"      background white; its Q_PROPERTYs dotColor and
//                      currentDotColor become light grey and black
//   "segmentedControl" its buttons framed and, when checked, filled in the red
namespace Appearance {

inline constexpr const char* kKindProperty = "appearanceKind";
inline constexpr const char* kNavigationBar = "navigationBar";
inline constexpr const char* kPageControl = "pageControl";
inline constexpr const char* kSegmentedControl = "segmentedControl";

// The red of selected table cells and of segmented controls.
QColor destructive();
// The buttons' colour on a navigation bar without a tint of its own.
QColor defaultTint();

// The tint of navigation bar buttons; nullopt: the system's default.
void setNavigationBarTint(std::optional<QColor> tint);
std::optional<QColor> navigationBarTint();

// The sheet that apply installs, for the current tint.
QString styleSheet();
// Whether apply has run in this process.
bool isApplied();
// Applies the global appearance to the application.
void apply();
// Installs the sheet again once the colour scheme has changed, when it is applied.
void reapply();

} // namespace Appearance

} // namespace lumitra
