/*
 * Draws the check box indicator itself and leaves the other primitives to the proxied style. The
 * option's state flags choose between a filled box with a mark and an empty outline, and the
 * palette copy supplies the colours. The painter is saved and restored around the drawing, so the
 * caller gets its pen, brush and hints back.
 */
#include "platform/ui/qt/PaletteCheckBoxStyle.h"

#include "platform/ui/qt/QtPalette.h"

#include <QPainter>
#include <algorithm>
#include <QPainterPath>
#include <QStyleOption>

namespace lumitra::platform::ui {

void PaletteCheckBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    if (element != PE_IndicatorCheckBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const bool enabled = option->state.testFlag(State_Enabled);
    const bool checked = option->state.testFlag(State_On);
    const bool partly = option->state.testFlag(State_NoChange);
    // The inset leaves room for the outline: a 1.5-wide pen centred on the edge reaches 0.75
    // outside the box.
    const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor fill = qColour(enabled ? palette_.brand : palette_.textDisabled);
    if (checked || partly) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(box, 3, 3);
        // The mark thickens with the box: a 16-pixel indicator leaves a 14-wide box and a pen of
        // 2.
        painter->setPen(QPen(qColour(palette_.onBrand), std::max(1.5, box.width() / 7.0), Qt::SolidLine, Qt::RoundCap,
                             Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        QPainterPath mark;
        // The partial state is tested first, so it gets the bar even if the checked flag is set
        // too.
        if (partly) {
            mark.moveTo(box.left() + box.width() * 0.25, box.center().y());
            mark.lineTo(box.right() - box.width() * 0.25, box.center().y());
        } else {
            mark.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
            mark.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
            mark.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
        }
        painter->drawPath(mark);
    } else {
        painter->setPen(QPen(qColour(enabled ? palette_.textSecondary : palette_.textDisabled), 1.5));
        painter->setBrush(qColour(palette_.background));
        painter->drawRoundedRect(box, 3, 3);
    }
    painter->restore();
}

} // namespace lumitra::platform::ui
