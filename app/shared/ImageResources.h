#pragma once

#include "platform/ui/Palette.h"

#include <QPixmap>
#include <QString>

namespace lumitra::app::ImageResources {

// "checkbox_marked.png" and the like, from the resources' images folder, at
// the given logical size and the screen's pixel ratio. A missing or broken
// file is logged and gives an empty picture. In the dark scheme a picture
// NAME-dark.png, where there is one, stands in for NAME.png.
QPixmap image(const QString& name, int logicalSize, platform::ui::ColourScheme scheme);

// The application's icon ("lumitra.png") at the given logical size, the
// same in either scheme.
inline QPixmap appIcon(int logicalSize) { return image(QStringLiteral("lumitra.png"), logicalSize, platform::ui::ColourScheme::Light); }

} // namespace lumitra::app::ImageResources
