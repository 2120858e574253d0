/*
 * Paints a centred row of dots from a page count and a current index. The setters keep the index
 * inside the count and ask for a repaint; painting only reads that state.
 */
#include "platform/ui/qt/PageIndicator.h"

#include <QPainter>

#include <algorithm>

namespace lumitra::platform::ui {
namespace {
constexpr int kDotDiameter = 8;
constexpr int kDotSpacing = 16;
} // namespace

PageIndicator::PageIndicator(const Palette& palette, QWidget* parent)
    : QWidget(parent), currentTint_(qColour(palette.pageDotCurrent)), tint_(qColour(palette.pageDot))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PageIndicator::setNumberOfPages(int pages)
{
    pages_ = std::max(0, pages);
    // Clamps the old index against the new count: with page 4 current, going from 5 pages to 3
    // leaves page 2.
    setCurrentPage(current_);
    updateGeometry();
    update();
}

void PageIndicator::setCurrentPage(int page)
{
    current_ = pages_ > 0 ? std::clamp(page, 0, pages_ - 1) : 0;
    update();
}

void PageIndicator::setCurrentPageIndicatorTintColor(QColor colour)
{
    currentTint_ = colour;
    update();
}

QSize PageIndicator::sizeHint() const { return QSize(std::max(1, pages_) * kDotSpacing + 8, kDotDiameter + 20); }

void PageIndicator::paintEvent(QPaintEvent*)
{
    if (pages_ <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The spacing runs from one dot's left edge to the next, so 3 pages take 2 * 16 + 8 = 40
    // pixels.
    const int rowWidth = (pages_ - 1) * kDotSpacing + kDotDiameter;
    const int x0 = (width() - rowWidth) / 2;
    const int y = (height() - kDotDiameter) / 2;
    for (int i = 0; i < pages_; ++i) {
        painter.setBrush(i == current_ ? currentTint_ : tint_);
        painter.drawEllipse(QRect(x0 + i * kDotSpacing, y, kDotDiameter, kDotDiameter));
    }
}

} // namespace lumitra::platform::ui
