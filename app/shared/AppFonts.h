#pragma once

#include <QFont>
#include <QString>

namespace lumitra::app {

// The application's type: Helvetica Neue where it is installed, else the
// cleanest sans-serif the machine has. Sizes are logical points (pixels).
class AppFonts {
public:
    static QString family();
    static QFont light(double size);
    static QFont regular(double size);
    static QFont medium(double size);
    // "HelveticaNeue-Light" style names as the screens use them.
    static QFont named(const QString& postScriptName, double size);
};

} // namespace lumitra::app
