#pragma once

// Shared by the Qt tests: waiting for animations to end. The application
// object and the quick animations are their main's (QtTestMain.cpp).
#include "platform/ui/qt/AnimatedElement.h"
#include "platform/ui/qt/LightSweepEffect.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace lumitra::testing {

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
