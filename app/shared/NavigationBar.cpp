/*
 * Draws a screen's top bar and places its title and buttons by hand, without a Qt layout. Buttons
 * are Qt children of the bar, which therefore deletes them; left_ and right_ merely record their
 * order from the outer edge inwards. Adding a button tints and places it at once, and resizing or
 * showing the bar places everything again. Hiding or renaming a button from outside does not, so
 * the caller has to call relayout() afterwards. The palette is kept by reference and must outlive
 * the bar.
 */
#include "app/shared/NavigationBar.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace lumitra::app {
namespace {

constexpr int kStatusBar = 20; // the bar's content sits below the status area
constexpr int kSideMargin = 4;

} // namespace

NavigationBar::NavigationBar(const QString& title, const platform::ui::Palette& colours, QWidget* parent) : QWidget(parent), palette_(colours), title_(new QLabel(title, this))
{
    setObjectName(QStringLiteral("navigationBar"));
    title_->setObjectName(QStringLiteral("navigationTitle"));
    title_->setFont(AppFonts::medium(18));
    title_->setAlignment(Qt::AlignCenter);
    applyTint();
    setFixedHeight(kHeight);
}

// Leaves the new button without colours or a position: the callers store it in their side's list
// first, because applyTint() and relayout() reach buttons through those lists.
QPushButton* NavigationBar::makeButton(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setFont(AppFonts::regular(17));
    button->setCursor(Qt::PointingHandCursor);
    // Tab reaches the bar's buttons; a click leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFlat(true);
    // Qt keeps a child hidden when it is added to a parent that is already visible, until it is
    // shown explicitly.
    button->show();
    return button;
}

QPushButton* NavigationBar::addLeftButton(const QString& text, const QString& objectName)
{
    left_.push_back(makeButton(text, objectName));
    applyTint();
    relayout();
    return left_.back();
}

QPushButton* NavigationBar::addRightButton(const QString& text, const QString& objectName)
{
    right_.push_back(makeButton(text, objectName));
    applyTint();
    relayout();
    return right_.back();
}

QPushButton* NavigationBar::setLeftButton(const QString& text)
{
    // Later calls rename the outermost button and return the same pointer, so a connection made on
    // an earlier call stays in place; connecting again on each call would add a second one.
    if (left_.empty())
        return addLeftButton(text, QStringLiteral("navigationLeftButton"));
    left_.front()->setText(text);
    relayout();
    return left_.front();
}

QPushButton* NavigationBar::setRightButton(const QString& text)
{
    if (right_.empty())
        return addRightButton(text, QStringLiteral("navigationRightButton"));
    right_.front()->setText(text);
    relayout();
    return right_.front();
}

void NavigationBar::applyTint()
{
    // From the palette in force: screens are built again when the scheme changes.
    const QString colour = platform::ui::qColour(palette_.onBrand).name(QColor::HexArgb);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    // Pressed and disabled text use the same colour at lower opacity, 140 and 110 of 255.
    const QString sheet = QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 0 8px; }"
                                         " QPushButton:pressed { color: %2; }"
                                         " QPushButton:focus { text-decoration: underline; }"
                                         " QPushButton:disabled { color: %3; }")
                              .arg(colour, platform::ui::css(palette_.onBrand.withAlpha(140)), platform::ui::css(palette_.onBrand.withAlpha(110)));
    for (const auto* side : {&left_, &right_})
        for (QPushButton* button : *side)
            button->setStyleSheet(sheet);
}

void NavigationBar::relayout()
{
    const int barHeight = height() - kStatusBar;
    int x = kSideMargin;
    int leftEnd = x;
    for (QPushButton* button : left_) {
        // isHidden() tells whether the button itself was hidden. isVisible() would also be false
        // while the bar is not yet on screen, and buttons would then be skipped.
        if (button->isHidden())
            continue;
        const int w = button->sizeHint().width();
        button->setGeometry(x, kStatusBar, w, barHeight);
        x += w;
        leftEnd = x;
    }
    // The right side is filled from the edge inwards, so the first button added ends up outermost.
    x = width() - kSideMargin;
    int rightStart = x;
    for (QPushButton* button : right_) {
        if (button->isHidden())
            continue;
        const int w = button->sizeHint().width();
        x -= w;
        button->setGeometry(x, kStatusBar, w, barHeight);
        rightStart = x;
    }
    // The title stays centred on the bar while it fits between the buttons.
    const int room = std::max(0, std::min(width() / 2 - leftEnd, rightStart - width() / 2));
    // The narrower half sets the title's width on both sides. In a bar 375 wide with one left
    // button of 80, leftEnd is 84 and room is min(187 - 84, 371 - 187) = 103, so the title spans
    // 84 to 290. Buttons that reach the middle leave it no width.
    title_->setGeometry(width() / 2 - room, kStatusBar, 2 * room, barHeight);
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::qColour(palette_.brand));
}

void NavigationBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NavigationBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyTint();
    relayout();
}

} // namespace lumitra::app
