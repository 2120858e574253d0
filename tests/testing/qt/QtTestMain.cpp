// The Qt tests' main: the application object they all share, made before
// the first test and kept to the very end (pixmaps in caches outlive the
// tests), drawing offscreen unless the caller chose a platform.
#include "platform/foundation/Translation.h"
#include "platform/ui/ColourSchemeInUse.h"
#include "platform/ui/qt/AnimationPace.h"
#include "platform/ui/qt/DesktopColourScheme.h"
#include "testing/RunColourScheme.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The tests never need a display; CI has none.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // English, unless LUMITRA_TEST_TRANSLATED names the locale whose words
    // to speak (the German screenshots: de_DE.UTF-8).
    if (const char* locale = std::getenv("LUMITRA_TEST_TRANSLATED"); locale && *locale) {
        ::setenv("LC_ALL", locale, 1);
        lumitra::platform::foundation::useMessageCatalogue();
    }
    ::testing::InitGoogleTest(&argc, argv);
    // Never deleted: what the caches hold goes with the process.
    auto* application = new QApplication(argc, argv);
    // Animations end on the next pass of the event loop, unless a test's
    // widgets keep a pace of their own.
    lumitra::platform::ui::AnimationPace::of(*application).durationScale = 0.0;
    // The widgets' own colours; each test's screens take the palette from
    // their context (see runColourScheme).
    if (lumitra::testing::runColourScheme() == lumitra::platform::ui::ColourScheme::Dark) {
        lumitra::platform::ui::ColourSchemeInUse colours;
        lumitra::platform::ui::useColourScheme(colours, lumitra::platform::ui::ColourScheme::Dark);
    }
    return RUN_ALL_TESTS();
}
