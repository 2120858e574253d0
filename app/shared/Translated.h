#pragma once

#include "platform/foundation/Translation.h"

#include <QString>

namespace lumitra::app {

// A marked text in the user's language, as Qt shows it (gettext's, see
// platform/foundation/Translation.h; the catalogue check knows _q too).
inline QString _q(const char* text) { return QString::fromUtf8(_(text)); }

// counted() as Qt shows it, for "%1 measurement" / "%1 measurements".
inline QString countedQ(unsigned long count, const char* one, const char* many)
{
    return QString::fromStdString(counted(count, one, many));
}

} // namespace lumitra::app
