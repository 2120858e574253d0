#pragma once

#include "platform/ui/qt/QtPalette.h"

#include <QColor>
#include <functional>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace lumitra::platform::ui {

// The look of a circular progress bar. The start angle is in degrees,
// clockwise from the positive x axis, so 270 starts at the top.
struct CircularProgressBarSettings {
    double barWidth = 3.0;
    double startAngle = 270.0;
    QColor trackColor;
    QColor progressColor;
    QColor hintViewBackgroundColor;
    double hintViewSpacing = 0.0;
    // The text in the middle for a progress; empty hides it.
    std::function<QString(double progress)> hintText = [](double progress) {
        return QString::number(static_cast<int>(progress * 100)) + QStringLiteral("%");
    };

    // The defaults above, in the palette's colours.
    static CircularProgressBarSettings inColoursOf(const Palette& palette);
};

// A ring that fills clockwise from its start angle with the progress (0..1).
class CircularProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgressBar(const Palette& palette, QWidget* parent = nullptr);

    void applySettings(CircularProgressBarSettings settings);
    // The measurement screen's progress-bar look.
    void applyMeasurementLook();
    const CircularProgressBarSettings& settings() const { return settings_; }

    // Clamped to 0..1; `animated` fills there smoothly.
    void setProgress(double progress, bool animated);
    // The target progress.
    double progress() const { return progress_; }
    // What is drawn now.
    double drawnProgress() const { return drawnProgress_; }

    // Rounds the bar's corners (the layer's corner radius on the phone).
    void setCornerRadius(double radius);
    double cornerRadius() const { return cornerRadius_; }

    // The hint text for the current progress.
    QString hintText() const;

    QSize sizeHint() const override { return {60, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Palette& palette_;
    CircularProgressBarSettings settings_;
    double progress_ = 0.0;
    double drawnProgress_ = 0.0;
    double cornerRadius_ = 0.0;
    QVariantAnimation* fill_ = nullptr;
};

} // namespace lumitra::platform::ui
