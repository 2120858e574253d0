#include "app/results/ResultsRow.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "history/HistoryExport.h"

#include <QPainter>
#include <QPainterPath>

namespace lumitra {
namespace {
constexpr int kInset = 15;
constexpr int kEditingIndent = 38;
} // namespace

ResultsRow::ResultsRow(const HistoryRowTexts& texts)
    : dateLabel(QString::fromStdString(texts.date)), heartrateLabel(QString::fromStdString(texts.heartrate)),
      spo2Label(QString::fromStdString(texts.spo2)), labelNames(QString::fromStdString(texts.labelNames))
{
}

QRect ResultsRow::swipeActionRect(const QRect& rect)
{
    return QRect(rect.right() + 1 - kSwipeActionWidth, rect.top(), kSwipeActionWidth, rect.height());
}

void ResultsRow::paint(QPainter& painter, const QRect& rect, const State& state) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect, state.selected && state.editing ? qColour(Palette::current().rowSelected)
                           : state.hovered                  ? qColour(Palette::current().rowHovered)
                                                            : qColour(Palette::current().background));

    QRect content = rect;
    if (state.swiped) {
        const QRect action = swipeActionRect(rect);
        painter.fillRect(action, qColour(Palette::current().destructive));
        painter.setPen(qColour(Palette::current().onBrand));
        painter.setFont(AppFonts::regular(16));
        painter.drawText(action, Qt::AlignCenter, QStringLiteral("Delete"));
        content.translate(-kSwipeActionWidth, 0);
        painter.setClipRect(QRect(rect.left(), rect.top(), rect.width() - kSwipeActionWidth, rect.height()));
        painter.fillRect(content, qColour(Palette::current().background));
    }
    if (state.editing) {
        const QRectF mark(content.left() + 14, content.center().y() - 11 + 0.5, 22, 22);
        if (state.selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(qColour(Palette::current().brand));
            painter.drawEllipse(mark);
            QPainterPath tick;
            tick.moveTo(mark.left() + 6, mark.center().y());
            tick.lineTo(mark.left() + 9.5, mark.center().y() + 3.5);
            tick.lineTo(mark.left() + 16, mark.center().y() - 4);
            painter.setPen(QPen(qColour(Palette::current().onBrand), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        } else {
            painter.setPen(QPen(qColour(Palette::current().separator), 1.2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(mark);
        }
        content.setLeft(content.left() + kEditingIndent);
    }

    const int left = content.left() + kInset;
    const int valuesRight = content.right() - kInset;
    const int spo2Left = valuesRight - 46;
    const int heartrateLeft = spo2Left - 70;
    painter.setPen(qColour(Palette::current().textPrimary));
    painter.setFont(AppFonts::regular(15));
    const int textWidth = heartrateLeft - left - 6;
    const QString date = painter.fontMetrics().elidedText(dateLabel, Qt::ElideRight, textWidth);
    if (labelNames.isEmpty()) {
        painter.drawText(QRect(left, content.top(), textWidth, content.height()), Qt::AlignLeft | Qt::AlignVCenter, date);
    } else {
        painter.drawText(QRect(left, content.top() + 7, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, date);
        painter.setPen(qColour(Palette::current().textSecondary));
        painter.setFont(AppFonts::regular(12));
        const QString names = painter.fontMetrics().elidedText(labelNames, Qt::ElideRight, textWidth);
        painter.drawText(QRect(left, content.top() + 27, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter, names);
    }
    painter.setPen(qColour(Palette::current().textPrimary));
    painter.setFont(AppFonts::light(16));
    painter.drawText(QRect(heartrateLeft, content.top(), 64, content.height()), Qt::AlignRight | Qt::AlignVCenter,
                     heartrateLabel);
    painter.drawText(QRect(spo2Left, content.top(), 46, content.height()), Qt::AlignRight | Qt::AlignVCenter, spo2Label);

    painter.setClipping(false);
    painter.fillRect(QRect(rect.left() + kInset, rect.bottom(), rect.width() - kInset, 1), qColour(Palette::current().divider));
    painter.restore();
}

} // namespace lumitra
