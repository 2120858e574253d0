/*
 * Paints a checkable button as a sliding switch, with state, clicks and keys left to
 * QAbstractButton.
 */
#include "app/shared/ToggleSwitch.h"

#include "platform/ui/qt/QtPalette.h"
#include <QPainter>

namespace lumitra::app {

ToggleSwitch::ToggleSwitch(const platform::ui::Palette& colours, QWidget* parent)
    : QAbstractButton(parent), palette_(colours)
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
    // At 51 by 31 the track is 49 by 29, inset by one pixel so that half of the 2-pixel focus ring
    // fits outside its edge.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = track.height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? platform::ui::qColour(palette_.positive) : platform::ui::qColour(palette_.control));
    if (!isEnabled())
        p.setOpacity(0.5);
    p.drawRoundedRect(track, radius, radius);

    const double knob = track.height() - 4.0;
    // The knob is 25 wide with a gap of 2: it starts at x = 3 when off and at 50 - 2 - 25 = 23
    // when on.
    const double x = isChecked() ? track.right() - 2.0 - knob : track.left() + 2.0;
    const QRectF knobRect(x, track.top() + 2.0, knob, knob);
    p.setBrush(platform::ui::qColour(palette_.shadow));
    // The shadow is the same circle 1.5 lower, drawn first so that the knob covers all but its
    // lower edge.
    p.drawEllipse(knobRect.translated(0, 1.5));
    p.setBrush(platform::ui::qColour(palette_.onBrand));
    p.drawEllipse(knobRect);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(platform::ui::qColour(palette_.accent), 2));
        p.drawRoundedRect(track, radius, radius);
    }
}

} // namespace lumitra::app
