// Qt tests draw offscreen unless the caller chose a platform, and speak
// English unless LUMITRA_TEST_TRANSLATED names the locale whose words they
// speak (the German screenshots: de_DE.UTF-8).
#include "platform/foundation/Translation.h"

#include <cstdlib>

namespace {
const bool offscreen = (::setenv("QT_QPA_PLATFORM", "offscreen", 0), true);
const bool translated = [] {
    const char* locale = std::getenv("LUMITRA_TEST_TRANSLATED");
    if (!locale || !*locale)
        return false;
    ::setenv("LC_ALL", locale, 1);
    lumitra::platform::foundation::useMessageCatalogue();
    return true;
}();
}
