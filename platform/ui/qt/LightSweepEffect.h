#pragma once

#include "platform/ui/qt/QtPalette.h"

#include <QColor>
#include <QElapsedTimer>
#include <QGraphicsEffect>

class QTimer;
class QWidget;

namespace lumitra::platform::ui {

struct LightSweepSettings {
    QColor highlight;
    double bandWidth = 0.35;   // share of the text's width
    int sweepMilliseconds = 1400;
    int pauseMilliseconds = 500;
};

// A highlight that moves repeatedly from left to right across a widget's
// text (or any drawing), lighting only what is drawn, not the background.
class LightSweepEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    // The widget's sweep, installed as its graphics effect on first use
    // with the palette's highlight.
    static LightSweepEffect* of(QWidget* widget, const Palette& palette);
    // The widget's sweep when it has one, else null.
    static LightSweepEffect* installedOn(const QWidget* widget);

    LightSweepEffect(QObject* parent, LightSweepSettings settings);

    void start();
    void stop();
    bool isRunning() const { return running_; }
    // Holds the band off the text, where it rests between sweeps, while it
    // keeps running: a picture of the screen shows the plain caption.
    void holdAtRest(bool hold);
    bool isHeldAtRest() const { return held_; }
    const LightSweepSettings& settings() const { return settings_; }
    // Where the band's centre is, 0 (left edge) to 1 (right edge); outside
    // while it pauses.
    double bandPosition() const;

protected:
    void draw(QPainter* painter) override;

private:
    LightSweepSettings settings_;
    QTimer* ticker_;
    QElapsedTimer clock_;
    bool running_ = false;
    bool held_ = false;
};

} // namespace lumitra::platform::ui
