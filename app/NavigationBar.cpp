/*
 * Draws a red title bar with at most one text button on each side and gives its text a tint shared
 * by the whole application. Setting a button creates it on first use, then applyTint() colours it
 * and place() positions it. The geometry is worked out again on each resize, and the tint is read
 * again whenever the bar is shown.
 */
#include "app/NavigationBar.h"

#include "app/AppFonts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace lumitra {
namespace {

const QColor kRed(200, 2, 0);
constexpr int kBarContentHeight = 44; // below the 20-point status area

// A function-local static is created on first use, so the tint can be set before any bar exists.
QColor& tint()
{
    static QColor colour(Qt::white);
    return colour;
}

} // namespace

// Stores the colour and repaints nothing: an existing bar picks it up at its next show event or
// when one of its buttons is set.
void NavigationBar::setAppearanceTintColor(QColor colour) { tint() = colour; }
QColor NavigationBar::appearanceTintColor() { return tint(); }

NavigationBar::NavigationBar(const QString& title, QWidget* parent) : QWidget(parent), title_(new QLabel(title, this))
{
    setObjectName(QStringLiteral("navigationBar"));
    title_->setObjectName(QStringLiteral("navigationTitle"));
    title_->setFont(AppFonts::medium(18));
    title_->setAlignment(Qt::AlignCenter);
    applyTint();
    setFixedHeight(kHeight);
}

QPushButton* NavigationBar::makeButton(const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setFont(AppFonts::regular(17));
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    // Qt keeps a child hidden when it is added to a parent that is already visible, so it is shown
    // explicitly.
    button->show();
    return button;
}

// A second call renames the existing button instead of adding another, so its signal connections
// and pointers to it stay valid.
QPushButton* NavigationBar::setLeftButton(const QString& text)
{
    if (!left_)
        left_ = makeButton(text);
    left_->setText(text);
    left_->setObjectName(QStringLiteral("navigationLeftButton"));
    applyTint();
    // Adding a button causes no resize event, so it would otherwise stay at its default position.
    place();
    return left_;
}

QPushButton* NavigationBar::setRightButton(const QString& text)
{
    if (!right_)
        right_ = makeButton(text);
    right_->setText(text);
    right_->setObjectName(QStringLiteral("navigationRightButton"));
    applyTint();
    place();
    return right_;
}

void NavigationBar::applyTint()
{
    // The ARGB form keeps the tint's alpha, which plain RGB would drop.
    const QString colour = tint().name(QColor::HexArgb);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    const QString sheet = QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 0 8px; }"
                                         " QPushButton:pressed { color: rgba(255,255,255,140); }")
                              .arg(colour);
    for (QPushButton* button : {left_, right_})
        if (button)
            button->setStyleSheet(sheet);
}

void NavigationBar::place()
{
    // With the fixed height of 64 the content starts at 20, below the status area.
    const int top = height() - kBarContentHeight;
    // The title is inset by 80 on both sides to stay centred: a 375-wide bar gives it 215. Below a
    // width of 160 it shrinks to zero instead of going negative.
    title_->setGeometry(80, top, std::max(0, width() - 160), kBarContentHeight);
    if (left_)
        left_->setGeometry(4, top, 90, kBarContentHeight);
    if (right_)
        right_->setGeometry(width() - 94, top, 90, kBarContentHeight);
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kRed);
}

void NavigationBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void NavigationBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyTint();
}

} // namespace lumitra
