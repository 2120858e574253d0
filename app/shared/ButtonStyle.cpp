/*
 * Fills colours and measures into style sheet templates for QPushButton. Chained arg calls each
 * replace the lowest markers left, so the calls must stay in the order of the numbers.
 */
#include "app/shared/ButtonStyle.h"

#include "platform/ui/qt/QtPalette.h"

namespace lumitra::app::ButtonStyle {

QString filled(const platform::ui::Palette& p, int cornerRadius)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; padding: 0px 9px; }"
                          " QPushButton:pressed { background: %4; }"
                          // The keyboard's focus, visible.
                          " QPushButton:focus { text-decoration: underline; }")
        .arg(platform::ui::css(p.brand), platform::ui::css(p.onBrand))
        .arg(cornerRadius)
        .arg(platform::ui::css(p.brandPressed));
}

QString outlined(const platform::ui::Palette& p, int cornerRadius, int borderWidth, const QString& padding)
{
    // %2 serves both text and border, so they share a colour. The padding is a bare value: "4px
    // 10px" becomes "padding: 4px 10px;", and an empty one leaves the declaration out, unlike the
    // fixed padding of filled.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %2; border-radius: %4px; %5 }"
                          " QPushButton:pressed { background: %6; }"
                          " QPushButton:focus { text-decoration: underline; }")
        .arg(platform::ui::css(p.background), platform::ui::css(p.brandText))
        .arg(borderWidth)
        .arg(cornerRadius)
        .arg(padding.isEmpty() ? QString() : QStringLiteral("padding: %1;").arg(padding), platform::ui::css(p.brandWash));
}

} // namespace lumitra::app::ButtonStyle
