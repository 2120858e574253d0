/*
 * Draws a red title bar that holds any number of text buttons on either side, with the title
 * centred between them. The add methods append a button to left_ or right_ and call relayout(),
 * which measures the buttons and gives the title the space that remains. A resize runs the same
 * layout. The buttons are children of the bar, so Qt deletes them with it and the vectors merely
 * refer to them.
 */
#include "app/ResultsNavigationBar.h"

#include "app/AppFonts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace lumitra {
namespace {
const QColor kRed(200, 2, 0);
constexpr int kStatusBar = 20;
constexpr int kSideMargin = 8;
} // namespace

ResultsNavigationBar::ResultsNavigationBar(const QString& title, QWidget* parent) : QWidget(parent), title_(new QLabel(title, this))
{
    setObjectName(QStringLiteral("navigationBar"));
    title_->setObjectName(QStringLiteral("navigationTitle"));
    title_->setFont(AppFonts::medium(18));
    title_->setAlignment(Qt::AlignCenter);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(palette);
}

// Add buttons before the bar is visible: Qt starts a child of a visible parent hidden, and
// relayout() skips hidden buttons.
QPushButton* ResultsNavigationBar::makeButton(const QString& title, const QString& objectName)
{
    auto* button = new QPushButton(title, this);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // A click does not take the keyboard focus away from the screen's own controls.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(AppFonts::regular(17));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; background: transparent;"
                                         " padding: 0 6px; }"
                                         " QPushButton:pressed { color: rgba(255,255,255,140); }"
                                         " QPushButton:disabled { color: rgba(255,255,255,110); }"));
    return button;
}

QPushButton* ResultsNavigationBar::addLeftButton(const QString& title, const QString& objectName)
{
    left_.push_back(makeButton(title, objectName));
    relayout();
    return left_.back();
}

QPushButton* ResultsNavigationBar::addRightButton(const QString& title, const QString& objectName)
{
    right_.push_back(makeButton(title, objectName));
    relayout();
    return right_.back();
}

// The title's rectangle depends on the buttons and not on its text, so no new layout is needed.
void ResultsNavigationBar::setTitle(const QString& title) { title_->setText(title); }

// Call this after changing a button's text or visibility, because widths and hidden states are
// read only here. Hidden buttons take no space.
void ResultsNavigationBar::relayout()
{
    const int barHeight = height() - kStatusBar;
    int x = kSideMargin;
    int leftEnd = x;
    // Left buttons run inwards from the margin in the order they were added.
    for (QPushButton* button : left_) {
        if (button->isHidden())
            continue;
        const int w = button->sizeHint().width();
        button->setGeometry(x, kStatusBar, w, barHeight);
        x += w;
        leftEnd = x;
    }
    x = width() - kSideMargin;
    int rightStart = x;
    // Right buttons are placed from the edge inwards, which puts the first one added outermost.
    for (QPushButton* button : right_) {
        if (button->isHidden())
            continue;
        const int w = button->sizeHint().width();
        x -= w;
        button->setGeometry(x, kStatusBar, w, barHeight);
        rightStart = x;
    }
    // The title stays centred on the bar while it fits between the buttons.
    const int room = std::min(width() / 2 - leftEnd, rightStart - width() / 2);
    // The narrower side sets the half-width. In a 375-wide bar with one 70-wide left button,
    // leftEnd is 78 and the centre 187, so room is 109 and the title spans 78 to 296. When buttons
    // reach the centre, room is clamped and the title gets no width.
    title_->setGeometry(width() / 2 - std::max(room, 0), kStatusBar, 2 * std::max(room, 0), barHeight);
}

void ResultsNavigationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kRed);
}

void ResultsNavigationBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace lumitra
