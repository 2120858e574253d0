/*
 * Lays a message and a flat button side by side and draws the rounded frame behind them itself. A
 * click goes straight out as undoTapped; restoring anything is left to whoever listens. The
 * palette is kept by reference and read again at each paint, so it must outlive the bar, while the
 * text colours are fixed on construction.
 */
#include "app/results/UndoBar.h"

#include "app/shared/AppFonts.h"
#include "platform/ui/qt/QtPalette.h"
#include "app/shared/Translated.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace lumitra::app {
namespace {
constexpr int kUndoWidth = 72;
constexpr int kMargin = 16;
} // namespace

UndoBar::UndoBar(const platform::ui::Palette& colours, QWidget* parent)
    : QWidget(parent), palette_(colours), message_(new QLabel(this)), undo_(new QPushButton(_q("Undo"), this))
{
    setObjectName(QStringLiteral("undoBar"));
    setAttribute(Qt::WA_StyledBackground, false);
    message_->setObjectName(QStringLiteral("labelUndo"));
    message_->setFont(AppFonts::regular(15));
    message_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textPrimary)));
    undo_->setObjectName(QStringLiteral("buttonUndo"));
    undo_->setFont(AppFonts::medium(15));
    undo_->setCursor(Qt::PointingHandCursor);
    undo_->setToolTip(_q("Bring the deleted measurements back (Ctrl+Z)"));
    undo_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }"
                                        " QPushButton:focus { text-decoration: underline; }")
                             .arg(platform::ui::css(palette_.brandText)));
    connect(undo_, &QPushButton::clicked, this, &UndoBar::undoTapped);
}

void UndoBar::setMessage(const QString& message) { message_->setText(message); }

void UndoBar::resizeEvent(QResizeEvent*)
{
    // At width 400 the label spans 16 to 312 and the button 320 to 392. Below 104 the subtraction
    // would go negative, so the label shrinks to nothing while the button keeps its width.
    message_->setGeometry(kMargin, 0, std::max(0, width() - 2 * kMargin - kUndoWidth), height());
    undo_->setGeometry(width() - kUndoWidth - kMargin / 2, 0, kUndoWidth, height());
}

void UndoBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(platform::ui::qColour(palette_.divider), 1));
    painter.setBrush(platform::ui::qColour(palette_.barBackground));
    // A 1 pixel pen is centred on its path; the half pixel inset keeps the whole stroke inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace lumitra::app
