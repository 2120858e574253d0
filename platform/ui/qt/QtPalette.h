/*
 * Converts the palette's colours to QColor values and style sheet text.
 */
#pragma once

#include "platform/ui/Palette.h"

#include <QColor>
#include <QString>

namespace lumitra::platform::ui {

inline QColor qColour(Colour c) { return QColor(c.red, c.green, c.blue, c.alpha); }

// The colour as a style sheet value.
inline QString css(Colour c)
{
    // Opaque colours take the shorter form. Otherwise alpha is written on the 0 to 255 scale, as
    // in rgba(10, 20, 30, 128).
    if (c.alpha == 255)
        return QStringLiteral("rgb(%1, %2, %3)").arg(c.red).arg(c.green).arg(c.blue);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red).arg(c.green).arg(c.blue).arg(c.alpha);
}

inline QString css(const QColor& c)
{
    return css(Colour{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue()), static_cast<std::uint8_t>(c.alpha())});
}

} // namespace lumitra::platform::ui
