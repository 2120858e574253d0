#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace lumitra::lifecycle {
class LifecycleSequencer;
} // namespace lumitra::lifecycle

namespace lumitra::app {


// Feeds the sequencer from Qt: the application state (focus; hidden or
// suspended where the platform reports it), the main window's minimising
// and restoring, and the application quitting.
class DesktopLifecycle final : public QObject {
    Q_OBJECT
public:
    DesktopLifecycle(lifecycle::LifecycleSequencer& sequencer, QWidget* window, QObject* parent = nullptr);

    void applicationStateChanged(Qt::ApplicationState state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateHidden();

    lifecycle::LifecycleSequencer& sequencer_;
    QPointer<QWidget> window_;
    bool applicationHidden_ = false;
    bool windowMinimised_ = false;
};

} // namespace lumitra::app
