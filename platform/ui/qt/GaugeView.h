#pragma once

#include "platform/ui/qt/QtPalette.h"

#include <QColor>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace lumitra::platform::ui {

// The look of a gauge. Lengths and font sizes are fractions of the gauge's
// diameter; angles are in degrees, clockwise from straight down, so an arc
// from 70 to 290 leaves a 140 degree gap at the bottom.
struct GaugeSettings {
    float minValue = 0.0f;
    float maxValue = 100.0f;
    float scaleDivisions = 10.0f;
    float scaleSubdivisions = 10.0f;
    float scaleStartAngle = 30.0f;
    float scaleEndAngle = 330.0f;
    bool showScaleShadow = true;
    QString scaleFontFamily = QStringLiteral("Helvetica Neue");
    int scaleFontWeight = 300; // light
    float scaleFontSize = 0.05f;
    float scaleSubdivisionsWidth = 0.002f;
    float scaleSubdivisionsLength = 0.04f;
    float scaleDivisionsWidth = 0.01f;
    float scaleDivisionsLength = 0.07f;
    QString unitOfMeasurementFontFamily = QStringLiteral("Helvetica Neue");
    float unitOfMeasurementFontSize = 0.07f;
    QColor unitOfMeasurementColor;
    QString unitOfMeasurement;
    bool showUnitOfMeasurement = true;
    int needleStyle = 0;        // 0: plain triangle, 1: flat needle with a counterweight
    float needleWidth = 0.035f;
    float needleHeight = 0.34f;
    int needleScrewStyle = 0;   // 0: grey screw, 1: the needle's colour with a light rim
    float needleScrewRadius = 0.04f;
    bool showScale = true;
    int innerBackgroundStyle = 0; // 0: gradient, 1: flat
    bool showInnerBackground = true;
    int scaleSubdivisionsAligment = 0; // 0: marks from the rim inward, 1: centred on the division ring
    QColor scaleColor;
    QColor needleColor;
    QColor faceColor;

    // The defaults above, in the palette's colours.
    static GaugeSettings inColoursOf(const Palette& palette);
};

// A round gauge: a scale with divisions and subdivisions along an arc and a
// needle at the current value, which can sweep there. A moving needle
// redraws only where it was and where it goes.
class GaugeView : public QWidget {
    Q_OBJECT
public:
    explicit GaugeView(const Palette& palette, QWidget* parent = nullptr);

    void applySettings(const GaugeSettings& settings);
    // The measurement screen's gauge look over the given scale.
    void applyMeasurementLook(float minValue, float maxValue, float divisions);
    const GaugeSettings& settings() const { return settings_; }

    // Clamped to the scale; `animated` sweeps the needle there.
    void setValue(float value, bool animated);
    // The value the gauge shows, the target while the needle sweeps.
    float value() const { return value_; }
    // Where the needle is drawn now.
    float needleValue() const { return needleValue_; }
    // The needle's angle for a value, in the settings' convention.
    float angleForValue(float value) const;

    QSize sizeHint() const override { return {160, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float clamp(float value) const;
    // The needle pointing up from the centre, before it is rotated.
    QPainterPath needlePath() const;
    // Where the needle at `value` draws, with its antialiased edge.
    QRect needleArea(float value) const;
    void moveNeedle(float value);

    const Palette& palette_;
    GaugeSettings settings_;
    float value_ = 0.0f;
    float needleValue_ = 0.0f;
    QVariantAnimation* sweep_ = nullptr;
};

} // namespace lumitra::platform::ui
