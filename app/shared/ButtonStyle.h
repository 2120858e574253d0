#pragma once

#include <QString>

namespace lumitra::app::ButtonStyle {

// The brand's two button looks, as style sheets: filled red under white
// text, and red text in a red outline on the background.
QString filled(int cornerRadius);
QString outlined(int cornerRadius, int borderWidth, const QString& padding = QString());

} // namespace lumitra::app::ButtonStyle
