#pragma once

#include "platform/ui/Palette.h"

#include <QString>

namespace lumitra::app::ButtonStyle {

// The brand's two button looks, as style sheets: filled red under white
// text, and red text in a red outline on the background.
QString filled(const platform::ui::Palette& palette, int cornerRadius);
QString outlined(const platform::ui::Palette& palette, int cornerRadius, int borderWidth, const QString& padding = QString());

} // namespace lumitra::app::ButtonStyle
