#pragma once

#include "platform/ui/ColourSchemeInUse.h"

#include <QColor>
#include <QString>

#include <optional>

namespace lumitra::app {

// The application's appearance: how every element of a kind looks, now and
// when it is created later. It is one application style sheet, so one
// object applies it (the desktop platform's); widgets take
// part by kind through the dynamic property "appearanceKind" (item views
// by their class):
//   "navigationBar"    background "topbar.png", title white, buttons in the tint
//   "pageControl"      background white; its Q_PROPERTYs dotColor and
//                      currentDotColor become light grey and black
//   "segmentedControl" its buttons framed and, when checked, filled in the red
class Appearance {
public:
    static constexpr const char* kKindProperty = "appearanceKind";
    static constexpr const char* kNavigationBar = "navigationBar";
    static constexpr const char* kPageControl = "pageControl";
    static constexpr const char* kSegmentedControl = "segmentedControl";

    // In the colours of the scheme in use each time it is applied.
    explicit Appearance(const platform::ui::ColourSchemeInUse& colours) : colours_(colours) {}

    const platform::ui::Palette& palette() const { return colours_.palette(); }
    // The red of selected table cells and of segmented controls.
    QColor destructive() const;
    // The buttons' colour on a navigation bar without a tint of its own.
    QColor defaultTint() const;

    // The tint of navigation bar buttons; nullopt: the system's default.
    void setNavigationBarTint(std::optional<QColor> tint);
    std::optional<QColor> navigationBarTint() const { return tint_; }

    // The sheet that apply installs, for the current tint.
    QString styleSheet();
    // Whether apply has run.
    bool isApplied() const { return applied_; }
    // Applies the appearance to the application.
    void apply();
    // Installs the sheet again once the colour scheme has changed, when it is applied.
    void reapply();

private:
    const QString& topBarPath();
    void install();

    const platform::ui::ColourSchemeInUse& colours_;
    bool applied_ = false;
    std::optional<QColor> tint_;
    std::optional<QString> topBarPath_; // empty: unusable, the plain red instead
};

} // namespace lumitra::app
