/*
 * Shows a rounded card with one tickable row for each label and a last row with Delete and Close.
 * A row reports a mouse click or a key press through tapped(), which the view passes on as
 * labelRowTapped() with the row's index. Nothing here changes a tick in answer: the ticks are set
 * from outside through showFlags(). Tab, the arrows and Escape end up in the view, which moves the
 * focus in a circle over rows and buttons or asks to be closed.
 */
#include "app/results/ResultsLabelsView.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "platform/ui/qt/FocusCycle.h"
#include "app/shared/Translated.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace lumitra::app {

TableCell::TableCell(const QString& name, const platform::ui::Palette& colours, QWidget* parent) : QWidget(parent), palette_(colours), labelName_(new QLabel(name, this))
{
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    labelName_->setObjectName(QStringLiteral("labelName"));
    labelName_->setFont(AppFonts::regular(16));
    QPalette palette = labelName_->palette();
    palette.setColor(QPalette::WindowText, platform::ui::qColour(palette_.textPrimary));
    labelName_->setPalette(palette);
    auto* layout = new QHBoxLayout(this);
    // The right margin keeps the name clear of the tick, which paintEvent() draws from 36 to 23
    // pixels before the right edge.
    layout->setContentsMargins(18, 0, 44, 0);
    layout->addWidget(labelName_);
}

void TableCell::setCheckmark(bool checked)
{
    checked_ = checked;
    update();
}

// Counts on release and inside the row, so a press can be called off by dragging away before
// letting go.
void TableCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

void TableCell::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit tapped();
        return;
    }
    // The base class leaves the key unhandled, so it goes on to the parent view; this is how the
    // arrows and Escape work while a row has the focus.
    QWidget::keyPressEvent(event);
}

void TableCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The keyboard's row.
    if (hasFocus()) {
        // Painted first, so that the divider and the tick lie on top of it.
        painter.setPen(Qt::NoPen);
        painter.setBrush(platform::ui::qColour(palette_.rowSelected));
        painter.drawRoundedRect(QRectF(rect()).adjusted(6, 2, -6, -2), 6, 6);
    }
    painter.fillRect(QRect(18, height() - 1, width() - 18, 1), platform::ui::qColour(palette_.divider));
    if (!checked_)
        return;
    // The list's checkmark, in the application's red.
    QPainterPath tick;
    const QPointF at(width() - 30, height() / 2.0);
    tick.moveTo(at + QPointF(-6, 0));
    tick.lineTo(at + QPointF(-1.5, 5));
    tick.lineTo(at + QPointF(7, -6));
    painter.setPen(QPen(platform::ui::qColour(palette_.brandText), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
}

// The buttons take buttonsRow_ as their parent, so it has to be initialised before them, and it is
// the order of the member declarations that decides this.
ResultsLabelsView::ResultsLabelsView(const std::vector<std::string>& labels, const platform::ui::Palette& colours, QWidget* parent)
    : QWidget(parent), palette_(colours), buttonsRow_(new QWidget(this)), deleteButton_(new QPushButton(_q("Delete"), buttonsRow_)),
      closeButton_(new QPushButton(_q("Close"), buttonsRow_))
{
    setObjectName(QStringLiteral("resultsTableViewForLabels"));
    // paintEvent() fills the rounded card alone, so the corners outside it have to let the
    // background through.
    setAttribute(Qt::WA_TranslucentBackground);
    for (std::size_t row = 0; row < labels.size(); ++row) {
        auto* cell = new TableCell(QString::fromStdString(labels[row]), palette_, this);
        // The row is captured by value, so each cell reports its own index and not the loop's last
        // one.
        connect(cell, &TableCell::tapped, this, [this, row] { emit labelRowTapped(static_cast<int>(row)); });
        cells_.push_back(cell);
    }
    buttonsRow_->setObjectName(QString::fromLatin1(kButtonsReuseIdentifier));
    auto* layout = new QHBoxLayout(buttonsRow_);
    layout->setContentsMargins(10, 0, 10, 0);
    for (QPushButton* button : {deleteButton_, closeButton_}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(AppFonts::medium(16));
        layout->addWidget(button);
    }
    deleteButton_->setObjectName(QStringLiteral("tapDeleteRow"));
    closeButton_->setObjectName(QStringLiteral("clickCloseResultsLabelsView"));
    deleteButton_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }").arg(platform::ui::css(palette_.destructiveText)));
    closeButton_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }").arg(platform::ui::css(palette_.brandText)));
    // The keyboard goes down the rows, then to the buttons.
    for (std::size_t i = 1; i < cells_.size(); ++i)
        setTabOrder(cells_[i - 1], cells_[i]);
    if (!cells_.empty())
        setTabOrder(cells_.back(), deleteButton_);
    setTabOrder(deleteButton_, closeButton_);
    connect(deleteButton_, &QPushButton::clicked, this, &ResultsLabelsView::deleteTapped);
    connect(closeButton_, &QPushButton::clicked, this, &ResultsLabelsView::closeTapped);
    // The height comes from kRowCount and not from the number of labels, so it has to cover the
    // label rows and the row of buttons.
    resize(300, kRowHeight * kRowCount);
}

// Must list the same order as the tab order set in the constructor; focusNextPrevChild() goes by
// this list.
std::vector<QWidget*> ResultsLabelsView::keyboardStops() const
{
    std::vector<QWidget*> stops(cells_.begin(), cells_.end());
    stops.push_back(deleteButton_);
    stops.push_back(closeButton_);
    return stops;
}

void ResultsLabelsView::focusFirstRow()
{
    if (!cells_.empty())
        cells_.front()->setFocus(Qt::OtherFocusReason);
}

// Tab, the arrows and Escape stay on the sheet while it is open.
bool ResultsLabelsView::focusNextPrevChild(bool next)
{
    platform::ui::cycleFocus(keyboardStops(), next);
    // Tells Qt that the move is done, so it does not look for a widget outside the sheet.
    return true;
}

void ResultsLabelsView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down: focusNextPrevChild(true); return;
    case Qt::Key_Up: focusNextPrevChild(false); return;
    case Qt::Key_Escape: emit closeTapped(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void ResultsLabelsView::setCornerRadius(double radius)
{
    cornerRadius_ = radius;
    update();
}

// Gives null for a negative index or one past the last label.
TableCell* ResultsLabelsView::cell(int row) const
{
    return row >= 0 && row < static_cast<int>(cells_.size()) ? cells_[static_cast<std::size_t>(row)] : nullptr;
}

// Rows without a flag are unticked and surplus flags are ignored: with three rows and one true
// flag, the first alone is ticked.
void ResultsLabelsView::showFlags(const std::vector<bool>& flags)
{
    for (std::size_t row = 0; row < cells_.size(); ++row)
        cells_[row]->setCheckmark(row < flags.size() && flags[row]);
}

void ResultsLabelsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    painter.fillPath(card, platform::ui::qColour(palette_.background));
}

// Stacks the rows from the top and puts the buttons right after the last one: with three labels
// they start at 3 * kRowHeight, and with none at 0.
void ResultsLabelsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    int y = 0;
    for (TableCell* cell : cells_) {
        cell->setGeometry(0, y, width(), kRowHeight);
        y += kRowHeight;
    }
    buttonsRow_->setGeometry(0, y, width(), kRowHeight);
}

} // namespace lumitra::app
