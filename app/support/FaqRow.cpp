/*
 * Draws one question and answer row in the colours of a palette passed in by the caller. The label
 * colours are written into style sheets once, in the constructor, whereas paintEvent reads the
 * palette again at each repaint. The row keeps a reference and not a copy, so the palette has to
 * outlive it.
 */
#include "app/support/FaqRow.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace lumitra::app {

FaqRow::FaqRow(const platform::ui::Palette& colours, QWidget* parent) : QWidget(parent), palette_(colours), labelTitle_(new QLabel(this)), labelSubTitle_(new QLabel(this))
{
    setObjectName(QString::fromLatin1(kObjectName));
    labelTitle_->setObjectName(QStringLiteral("labelTitle"));
    labelTitle_->setFont(AppFonts::medium(16));
    labelTitle_->setWordWrap(true);
    labelTitle_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.brandText)));
    labelSubTitle_->setObjectName(QStringLiteral("labelSubTitle"));
    labelSubTitle_->setFont(AppFonts::light(15));
    labelSubTitle_->setWordWrap(true);
    labelSubTitle_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textBody)));
    // Word-wrapped labels in a layout: the row takes the height its text needs.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    column->addWidget(labelTitle_);
    column->addWidget(labelSubTitle_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void FaqRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::qColour(palette_.background));
    // One pixel at the bottom, inset 16 on the left to line up with the text; at height 80 it is
    // drawn at y 79.
    painter.fillRect(QRect(16, height() - 1, width() - 16, 1), platform::ui::qColour(palette_.separator));
}

} // namespace lumitra::app
