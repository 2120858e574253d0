#pragma once

// Shared by the Qt tests: the application object, quick animations, and
// waiting for them to end.
#include "platform/ui/qt/AnimatedElement.h"
#include "platform/ui/qt/DesktopColourScheme.h"
#include "platform/ui/qt/LightSweepEffect.h"
#include "testing/RunColourScheme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace lumitra::testing {

class QtApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "lumitra-qt-test";
        static char* argv[] = {name, nullptr};
        // The tests never need a display; CI has none.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Kept to the very end: pixmaps in static caches outlive the tests.
        if (!QApplication::instance())
            new QApplication(argc, argv);
        platform::ui::AnimatedElement::setDurationScale(0.0);
        // The widgets' own colours; each test's screens take the palette
        // from their context (see runColourScheme).
        if (runColourScheme() == platform::ui::ColourScheme::Dark) {
            platform::ui::ColourSchemeInUse colours;
            platform::ui::useColourScheme(colours, platform::ui::ColourScheme::Dark);
        }
    }
};

inline const bool kQtEnvironmentRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);
    return true;
}();

// Runs the event loop until every animation of the widget tree has ended
// and the completions they started have ended too.
inline void settle(QWidget* root, int timeoutMilliseconds = 3000)
{
    QElapsedTimer clock;
    clock.start();
    int quietPasses = 0;
    while (clock.elapsed() < timeoutMilliseconds && quietPasses < 3) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bool busy = false;
        for (auto* element : root->findChildren<platform::ui::AnimatedElement*>())
            busy = busy || element->isAnimating();
        quietPasses = busy ? 0 : quietPasses + 1;
    }
}

inline double alphaOf(QWidget* widget) { return platform::ui::AnimatedElement::of(widget)->alpha(); }
inline bool sweeping(const QWidget* widget)
{
    const auto* sweep = platform::ui::LightSweepEffect::installedOn(widget);
    return sweep && sweep->isRunning();
}

} // namespace lumitra::testing
