/*
 * Reduces the application state and the window's minimising to two facts for the sequencer, hidden
 * and focused. The two sources of hidden are kept in separate flags and joined on each change, so
 * neither overwrites the other.
 */
#include "app/shared/DesktopLifecycle.h"

#include "lifecycle/LifecycleSequencer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace lumitra::app {

DesktopLifecycle::DesktopLifecycle(lifecycle::LifecycleSequencer& sequencer, QWidget* window, QObject* parent)
    : QObject(parent), sequencer_(sequencer), window_(window)
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &DesktopLifecycle::applicationStateChanged);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { sequencer_.terminate(); });
    // Without a window only the application state counts. The flag is read before the first report
    // below, so a window that starts minimised is hidden from the outset.
    if (window_) {
        window_->installEventFilter(this);
        windowMinimised_ = window_->isMinimized();
    }
    // The signal tells only of changes, so the present state is fed in by hand.
    applicationStateChanged(QGuiApplication::applicationState());
}

void DesktopLifecycle::applicationStateChanged(Qt::ApplicationState state)
{
    applicationHidden_ = state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
    // Hidden first: a return from the background is announced before the
    // activation that follows it.
    updateHidden();
    sequencer_.setFocused(state == Qt::ApplicationActive);
}

bool DesktopLifecycle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::WindowStateChange) {
        windowMinimised_ = window_->isMinimized();
        updateHidden();
    }
    return QObject::eventFilter(watched, event);
}

// Either is enough: restoring the window while the application is hidden leaves it hidden.
void DesktopLifecycle::updateHidden() { sequencer_.setHidden(applicationHidden_ || windowMinimised_); }

} // namespace lumitra::app
