/*
 * Paints a white list cell with a red title label above a dark grey subtitle label, both created
 * empty. The layout sets the cell's height from the wrapped text, while paintEvent draws the
 * background and a bottom line directly, so the separator needs no widget.
 */
#include "app/support/FaqCell.h"

#include "app/shared/AppFonts.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace lumitra {

FaqCell::FaqCell(QWidget* parent) : QWidget(parent), labelTitle_(new QLabel(this)), labelSubTitle_(new QLabel(this))
{
    setObjectName(QString::fromLatin1(kCellIdentifier));
    labelTitle_->setObjectName(QStringLiteral("labelTitle"));
    labelTitle_->setFont(AppFonts::medium(16));
    labelTitle_->setWordWrap(true);
    labelTitle_->setStyleSheet(QStringLiteral("color: rgb(200,2,0);"));
    labelSubTitle_->setObjectName(QStringLiteral("labelSubTitle"));
    labelSubTitle_->setFont(AppFonts::light(15));
    labelSubTitle_->setWordWrap(true);
    labelSubTitle_->setStyleSheet(QStringLiteral("color: rgb(54,54,54);"));
    // Word-wrapped labels in a layout: the row takes the height its text needs.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    column->addWidget(labelTitle_);
    column->addWidget(labelSubTitle_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void FaqCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The line starts at x 16, level with the labels' left margin, and runs to the right edge: at
    // width 375 it covers x 16 to 374 on the last pixel row.
    painter.fillRect(QRect(16, height() - 1, width() - 16, 1), QColor(200, 199, 204));
}

} // namespace lumitra
