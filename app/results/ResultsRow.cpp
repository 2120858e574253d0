/*
 * Turns one history record's texts into a drawn list row. The constructor takes over the texts,
 * while the grade is filled in afterwards by the caller; layout() then settles fonts, cuts and
 * boxes, and paint() draws what layout() returns over the background, the swipe action and the
 * selection mark. Both take the same row rectangle and State, so layout() tells where paint() will
 * put the texts.
 */
#include "app/results/ResultsRow.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "history/HistoryExport.h"
#include "app/shared/Translated.h"
#include "app/shared/LabelWords.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace lumitra::app {
namespace {
constexpr int kInset = 15;
constexpr int kEditingIndent = 38;
constexpr int kColumnGap = 8;
constexpr int kDateSize = 15;
constexpr int kLabelNamesSize = 12;

// The width the text takes when drawn, rounded up: at a fractional scale
// the rounded-down advance would clip its last pixel.
int advance(const QFont& font, const QString& text)
{
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}
} // namespace

// A calibrated SpO2 value gets its suffix within the text, so it can widen that row's value column
// in layout(). Of a note with several lines just the text before the first line break is kept.
ResultsRow::ResultsRow(const history::HistoryRowTexts& texts)
    : dateLabel(QString::fromStdString(texts.date)), heartrateLabel(QString::fromStdString(texts.heartrate)),
      spo2Label(QString::fromStdString(texts.spo2) + (texts.spo2Calibrated ? _q(" cal.") : QString())),
      labelNames(labelWords(texts.labelNames)),
      noteLine(QString::fromStdString(texts.note).section(QLatin1Char('\n'), 0, 0))
{
}

QString ResultsRow::gradeText(std::optional<history::ResultGrade> grade)
{
    if (!grade)
        return QString();
    return _q("Quality: ") + _q(std::string(history::resultGradeKey(*grade)).c_str());
}

ResultsRow::Layout ResultsRow::layout(const QRect& rect, const State& state) const
{
    // The swipe moves the whole content by 80, while the edit indent moves the left edge alone.
    // The values thus keep their place in edit mode and the date gives up the 38 pixels.
    QRect content = rect;
    if (state.swiped)
        content.translate(-kSwipeActionWidth, 0);
    if (state.editing)
        content.setLeft(content.left() + kEditingIndent);
    Layout placed;
    const int top = content.top();
    const int height = content.height();

    // The value columns line up from row to row: each is as wide as its
    // widest value ("888 bpm", "100%") or as its own text if that is wider.
    const QFont valueFont = AppFonts::light(16);
    const int spo2Width = std::max(advance(valueFont, QStringLiteral("100%")), advance(valueFont, spo2Label));
    const int heartrateWidth =
        std::max(advance(valueFont, QStringLiteral("888 bpm")), advance(valueFont, heartrateLabel));
    // QRect::right() is the last pixel inside the rectangle, hence the 1: a row from 0 with width
    // 320 has right() 319, and its values end at 305.
    const int valuesRight = content.right() + 1 - kInset;
    placed.spo2 = {spo2Label, valueFont, QRect(valuesRight - spo2Width, top, spo2Width, height)};
    const int heartrateLeft = placed.spo2.box.left() - kColumnGap - heartrateWidth;
    placed.heartrate = {heartrateLabel, valueFont, QRect(heartrateLeft, top, heartrateWidth, height)};

    const int left = content.left() + kInset;
    // In a very narrow row the values take their space first, and the texts on the left get width
    // 0 rather than a negative one.
    const int textWidth = std::max(0, heartrateLeft - kColumnGap - left);
    // The date stays whole (its time and AM/PM are what tell two rows of a
    // day apart): a narrower row gets a smaller type, down to the labels'.
    QFont dateFont = AppFonts::regular(kDateSize);
    // Sizes 15 to 12 are tried until both the list's widest date and this one fit. If not even 12
    // does, the loop ends with the font at 12, and this date is cut with an ellipsis if it is
    // itself too wide.
    for (int size = kDateSize; size >= kLabelNamesSize; --size) {
        dateFont = AppFonts::regular(size);
        if (std::max(advance(dateFont, state.widestDate), advance(dateFont, dateLabel)) <= textWidth)
            break;
    }
    const QString date = advance(dateFont, dateLabel) <= textWidth
                             ? dateLabel
                             : QFontMetrics(dateFont).elidedText(dateLabel, Qt::ElideRight, textWidth);
    const QString separator = QString::fromUtf8(" \xC2\xB7 ");
    // The labels, then the note in quotes: what the row cuts before the grade.
    const QString note = noteLine.isEmpty() ? QString() : QString::fromUtf8("\xE2\x80\x9C") + noteLine + QString::fromUtf8("\xE2\x80\x9D");
    const QString names = labelNames.isEmpty() || note.isEmpty() ? labelNames + note : labelNames + separator + note;
    const QString subline = names.isEmpty() || gradeLabel.isEmpty() ? names + gradeLabel : names + separator + gradeLabel;
    // Without a second line the date takes the full row height and is centred in it; otherwise the
    // two lines get the bands 7 to 27 and 27 to 43 of the 50.
    if (subline.isEmpty()) {
        placed.date = {date, dateFont, QRect(left, top, textWidth, height)};
        return placed;
    }
    placed.date = {date, dateFont, QRect(left, top + 7, textWidth, 20)};
    const QFont namesFont = AppFonts::regular(kLabelNamesSize);
    // The grade goes last, so a long list of labels is cut before it is.
    QString shown = subline;
    // Here the names alone are shortened, to what the separator and the grade leave: with a width
    // of 200 and a tail of 60 they get 140. The cut at the end still covers a row with names but
    // no grade, or a tail wider than the row.
    if (advance(namesFont, subline) > textWidth && !gradeLabel.isEmpty() && !names.isEmpty()) {
        const QString tail = separator + gradeLabel;
        shown = QFontMetrics(namesFont).elidedText(names, Qt::ElideRight,
                                                   std::max(0, textWidth - advance(namesFont, tail))) +
                tail;
    }
    placed.labelNames = {QFontMetrics(namesFont).elidedText(shown, Qt::ElideRight, textWidth), namesFont,
                         QRect(left, top + 27, textWidth, 16)};
    return placed;
}

QString ResultsRow::widestOf(const std::vector<QString>& dates)
{
    // Measured at size 15, the first that layout() tries. Of equally wide dates the first stays,
    // and an empty list gives an empty text.
    const QFont font = AppFonts::regular(kDateSize);
    QString widest;
    int widestAdvance = -1;
    for (const QString& date : dates) {
        const int width = advance(font, date);
        if (width > widestAdvance) {
            widest = date;
            widestAdvance = width;
        }
    }
    return widest;
}

QRect ResultsRow::swipeActionRect(const QRect& rect)
{
    return QRect(rect.right() + 1 - kSwipeActionWidth, rect.top(), kSwipeActionWidth, rect.height());
}

void ResultsRow::paint(QPainter& painter, const QRect& rect, const State& state, const platform::ui::Palette& palette) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Selection counts just in edit mode, and there it wins over hovering.
    painter.fillRect(rect, state.selected && state.editing ? platform::ui::qColour(palette.rowSelected)
                           : state.hovered                  ? platform::ui::qColour(palette.rowHovered)
                                                            : platform::ui::qColour(palette.background));

    QRect content = rect;
    if (state.swiped) {
        const QRect action = swipeActionRect(rect);
        painter.fillRect(action, platform::ui::qColour(palette.destructive));
        painter.setPen(platform::ui::qColour(palette.onBrand));
        painter.setFont(AppFonts::regular(16));
        painter.drawText(action, Qt::AlignCenter, _q("Delete"));
        content.translate(-kSwipeActionWidth, 0);
        // The moved content reaches 80 pixels beyond the row's left edge; the clip holds it within
        // the row and off the action.
        painter.setClipRect(QRect(rect.left(), rect.top(), rect.width() - kSwipeActionWidth, rect.height()));
        painter.fillRect(content, platform::ui::qColour(palette.background));
    }
    if (state.editing) {
        // The 22-pixel circle starts 14 in, so it ends at 36, clear of the texts, which begin at
        // 38 + 15 = 53.
        const QRectF mark(content.left() + 14, content.center().y() - 11 + 0.5, 22, 22);
        if (state.selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(platform::ui::qColour(palette.brand));
            painter.drawEllipse(mark);
            QPainterPath tick;
            tick.moveTo(mark.left() + 6, mark.center().y());
            tick.lineTo(mark.left() + 9.5, mark.center().y() + 3.5);
            tick.lineTo(mark.left() + 16, mark.center().y() - 4);
            painter.setPen(QPen(platform::ui::qColour(palette.onBrand), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        } else {
            painter.setPen(QPen(platform::ui::qColour(palette.separator), 1.2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(mark);
        }
    }

    // layout() gets the unmoved rect because it applies the swipe and the edit indent itself;
    // passing content would shift the texts twice.
    const Layout placed = layout(rect, state);
    const auto draw = [&painter](const TextBox& text, Qt::Alignment alignment) {
        painter.setFont(text.font);
        painter.drawText(text.box, alignment | Qt::AlignVCenter, text.text);
    };
    painter.setPen(platform::ui::qColour(palette.textPrimary));
    draw(placed.date, Qt::AlignLeft);
    if (!placed.labelNames.text.isEmpty()) {
        painter.setPen(platform::ui::qColour(palette.textSecondary));
        draw(placed.labelNames, Qt::AlignLeft);
    }
    painter.setPen(platform::ui::qColour(palette.textPrimary));
    draw(placed.heartrate, Qt::AlignRight);
    draw(placed.spo2, Qt::AlignRight);

    // The clip of a swiped row ends here so that the divider also runs along the action.
    painter.setClipping(false);
    painter.fillRect(QRect(rect.left() + kInset, rect.bottom(), rect.width() - kInset, 1), platform::ui::qColour(palette.divider));
    if (state.focused) {
        // The keyboard's row: a frame in the brand colour, inside the row.
        painter.setPen(QPen(platform::ui::qColour(palette.brand), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect).adjusted(2, 2, -2, -2), 4, 4);
    }
    painter.restore();
}

} // namespace lumitra::app
