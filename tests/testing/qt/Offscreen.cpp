// Qt tests draw offscreen unless the caller chose a platform.
#include <cstdlib>

namespace {
const bool offscreen = (::setenv("QT_QPA_PLATFORM", "offscreen", 0), true);
}
