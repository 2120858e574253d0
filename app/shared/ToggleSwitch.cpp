#include "app/shared/ToggleSwitch.h"

#include <QPainter>

namespace lumitra {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize ToggleSwitch::sizeHint() const { return {51, 31}; }

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = track.height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? QColor(52, 199, 89) : QColor(229, 229, 234));
    if (!isEnabled())
        p.setOpacity(0.5);
    p.drawRoundedRect(track, radius, radius);

    const double knob = track.height() - 4.0;
    const double x = isChecked() ? track.right() - 2.0 - knob : track.left() + 2.0;
    const QRectF knobRect(x, track.top() + 2.0, knob, knob);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawEllipse(knobRect.translated(0, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(knobRect);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 122, 255, 160), 2));
        p.drawRoundedRect(track, radius, radius);
    }
}

} // namespace lumitra
