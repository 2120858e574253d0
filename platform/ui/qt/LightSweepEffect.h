#pragma once

#include "platform/ui/qt/QtPalette.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QGraphicsEffect>
#include <QPixmap>
#include <QSize>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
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
// It redraws only while the band crosses, and over a label it draws the
// label's text once and moves the band over that picture until the label
// changes.
class LightSweepEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    // The widget's sweep, installed as its graphics effect on first use
    // with the palette's highlight.
    static LightSweepEffect* of(QWidget* widget, const Palette& palette);
    // The widget's sweep when it has one, else null.
    static LightSweepEffect* installedOn(const QWidget* widget);

    // Over a label, the label is its parent.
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
    // What a label's picture depends on; a widget that is no label is drawn
    // afresh each time.
    struct LabelLook {
        QString text;
        QSize size;
        QFont font;
        qint64 palette = 0;
        int alignment = 0;
        int margin = 0;
        int indent = 0;
        bool enabled = false;
        qreal pixelRatio = 0;
        bool operator==(const LabelLook&) const = default;
    };
    std::optional<LabelLook> labelLook(const QPainter& painter) const;
    void tick();

    LightSweepSettings settings_;
    QTimer* ticker_;
    QPointer<QLabel> label_; // the parent, when it is a label
    QPixmap source_; // the label's picture while the band moves over it
    QPoint sourceOffset_;
    std::optional<LabelLook> sourceLook_;
    QElapsedTimer clock_;
    bool running_ = false;
    bool held_ = false;
};

} // namespace lumitra::platform::ui
