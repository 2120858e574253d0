#pragma once

#include "platform/ui/Palette.h"

#include <QProxyStyle>

namespace lumitra::platform::ui {

// The application's style with a check box's box drawn in the palette's
// colours: an outline on the background, and when checked the brand red
// under a tick in the colour on it, so both schemes show the state.
class PaletteCheckBoxStyle final : public QProxyStyle {
public:
    explicit PaletteCheckBoxStyle(const Palette& palette) : palette_(palette) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    Palette palette_;
};

} // namespace lumitra::platform::ui
