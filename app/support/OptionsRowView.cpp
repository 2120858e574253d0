/*
 * Paints and places one list row and turns mouse and key events into the tapped() signal. Two
 * child labels carry the text, while background, separator and chevron are drawn in paintEvent
 * from the flags that the setters and mouse handlers change, each followed by update(). place()
 * holds the geometry and runs on every resize and whenever an accessory is set.
 */
#include "app/support/OptionsRowView.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lumitra::app {
namespace {
constexpr int kInset = 16;
// Room kept free at the right for the chevron: its arms begin 24 pixels from the edge (16 + 2 +
// 6), so the text ends 12 pixels before them.
constexpr int kTrailing = 36;
} // namespace

OptionsRowView::OptionsRowView(const QString& title, const QString& subtitle, bool disclosure, const platform::ui::Palette& colours, QWidget* parent)
    : QWidget(parent), palette_(colours), title_(new QLabel(title, this)), subtitle_(new QLabel(subtitle, this)), disclosure_(disclosure)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    title_->setFont(AppFonts::regular(16));
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textPrimary)));
    subtitle_->setFont(AppFonts::regular(13));
    subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textSecondary)));
    subtitle_->setVisible(!subtitle.isEmpty());
    // The height is settled here once, 48 or 60, so a subtitle filled in later does not make the
    // row taller.
    setFixedHeight(subtitle.isEmpty() ? kHeight : kHeightWithSubtitle);
}

// Reparents the accessory to the row, which then owns it. place() reads its width and height, so
// give it its size before handing it over.
void OptionsRowView::setAccessoryView(QWidget* accessory)
{
    accessory_ = accessory;
    if (accessory_) {
        accessory_->setParent(this);
        accessory_->show();
        // A control of its own is where Tab stops in this row.
        if (accessory_->focusPolicy() != Qt::NoFocus)
            setFocusPolicy(Qt::NoFocus);
    }
    place();
    update();
}

void OptionsRowView::setSeparatorVisible(bool visible)
{
    separator_ = visible;
    update();
}

void OptionsRowView::place()
{
    // An accessory 56 wide takes 88 pixels with an inset on both sides; in a row 360 wide that
    // leaves 256 for the text.
    const int trailing = accessory_ ? accessory_->width() + 2 * kInset : kTrailing;
    const int textWidth = std::max(0, width() - kInset - trailing);
    // isHidden() tells whether the label itself was hidden; isVisible() would also be false while
    // the row's window is not yet shown.
    if (!subtitle_->isHidden()) {
        title_->setGeometry(kInset, 9, textWidth, 22);
        subtitle_->setGeometry(kInset, 31, textWidth, 18);
    } else {
        title_->setGeometry(kInset, 0, textWidth, height());
    }
    if (accessory_)
        accessory_->move(width() - kInset - accessory_->width(), (height() - accessory_->height()) / 2);
}

void OptionsRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const platform::ui::Palette& p = palette_;
    // Pressed wins over focused, and focused over the plain background.
    painter.fillRect(rect(), platform::ui::qColour(pressed_ ? p.rowPressed : hasFocus() ? p.rowSelected : p.background));
    if (separator_)
        painter.fillRect(QRect(kInset, height() - 1, width() - kInset, 1), platform::ui::qColour(palette_.separator));
    if (disclosure_ && !accessory_) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(platform::ui::qColour(palette_.separator), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF tip(width() - kInset - 2, height() / 2.0);
        QPainterPath chevron;
        chevron.moveTo(tip + QPointF(-6, -6));
        chevron.lineTo(tip);
        chevron.lineTo(tip + QPointF(-6, 6));
        painter.drawPath(chevron);
    }
}

void OptionsRowView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void OptionsRowView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: emit tapped(); return;
    case Qt::Key_Down: focusNextPrevChild(true); return;
    case Qt::Key_Up: focusNextPrevChild(false); return;
    default: QWidget::keyPressEvent(event);
    }
}

void OptionsRowView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void OptionsRowView::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is cleared on every release, also one outside the row, so a press dragged away
    // leaves no highlight and no tap.
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
    QWidget::mouseReleaseEvent(event);
}

} // namespace lumitra::app
