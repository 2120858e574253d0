/*
 * Shows one page at a time above a page indicator and turns pages on arrow keys, mouse drags and
 * touch swipes. Neighbouring pages and the page count come from the callbacks in dataSource_,
 * asked relative to the current page. Every turn ends in setViewController(), which swaps the
 * page, discards the old one and refreshes the indicator. Mouse and touch input share pressAt_ as
 * the start of the drag and handleDrag() as the judge of whether it counts.
 */
#include "platform/qt/PageViewController.h"

#include "platform/qt/AnimatedElement.h"
#include "platform/qt/PageIndicator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include <cmath>

namespace lumitra {
namespace {
constexpr int kIndicatorHeight = 36;
constexpr int kSwipeDistance = 50;
} // namespace

PageViewController::PageViewController(QString identifier, QWidget* parent)
    : ScreenController(std::move(identifier), parent), indicator_(new PageIndicator(this))
{
    indicator_->setCurrentPageIndicatorTintColor(QColor(200, 2, 0));
    // Without this attribute Qt delivers no touch events to event().
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
}

// Takes the page as a child and destroys the one it replaces, so a replaced page must not be
// handed in again. Null or the page already showing changes nothing.
void PageViewController::setViewController(ScreenController* page, NavigationDirection direction, bool animated)
{
    if (!page || page == current_)
        return;
    ScreenController* outgoing = current_;
    page->setParent(this);
    page->loadViewIfNeeded();
    page->installEventFilter(this);
    // Mouse events go to the innermost widget, so each child is watched as well. Only children
    // that exist now are found, hence the view is loaded first; widgets added later are not
    // watched.
    for (QWidget* child : page->findChildren<QWidget*>())
        child->installEventFilter(this);
    page->setGeometry(pageArea());
    current_ = page;
    page->show();
    page->raise();
    if (outgoing) {
        outgoing->hide();
        // Deletion is deferred because the turn may have been started by a mouse event still being
        // delivered to this page or one of its children.
        outgoing->deleteLater();
    }
    if (animated)
        AnimatedElement::of(page)->run(direction == NavigationDirection::Forward ? QStringLiteral("slideLeft")
                                                                                 : QStringLiteral("slideRight"));
    updateIndicator();
}

// False when there is no current page, no callback or no page after this one; the current page
// then stays.
bool PageViewController::showNextPage()
{
    if (!current_ || !dataSource_.viewControllerAfter)
        return false;
    ScreenController* next = dataSource_.viewControllerAfter(current_);
    if (!next)
        return false;
    setViewController(next, NavigationDirection::Forward, true);
    return true;
}

bool PageViewController::showPreviousPage()
{
    if (!current_ || !dataSource_.viewControllerBefore)
        return false;
    ScreenController* previous = dataSource_.viewControllerBefore(current_);
    if (!previous)
        return false;
    setViewController(previous, NavigationDirection::Reverse, true);
    return true;
}

int PageViewController::presentationCount() const
{
    return dataSource_.presentationCount ? dataSource_.presentationCount() : 0;
}

int PageViewController::presentationIndex() const
{
    return dataSource_.presentationIndex && current_ ? dataSource_.presentationIndex(current_) : 0;
}

void PageViewController::updateIndicator()
{
    indicator_->setNumberOfPages(presentationCount());
    indicator_->setCurrentPage(presentationIndex());
    indicator_->setVisible(presentationCount() > 0);
    // The page area depends on the page count, which may have just changed.
    layoutSubviews();
}

void PageViewController::showEvent(QShowEvent* event)
{
    ScreenController::showEvent(event);
    updateIndicator();
}

// The indicator takes its strip only when there are pages to count: a height of 600 leaves 564 for
// the page. A widget lower than the strip gives height 0, not a negative one.
QRect PageViewController::pageArea() const
{
    const int indicator = presentationCount() > 0 ? kIndicatorHeight : 0;
    return QRect(0, 0, width(), std::max(0, height() - indicator));
}

void PageViewController::layoutSubviews()
{
    if (current_)
        current_->setGeometry(pageArea());
    indicator_->setGeometry(0, height() - kIndicatorHeight, width(), kIndicatorHeight);
}

void PageViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

// A drag counts when it is at least kSwipeDistance wide and at least twice as wide as high. Moving
// by (-60, 20) shows the next page; (-60, 40) is ignored, as 60 is less than 80.
void PageViewController::handleDrag(QPoint from, QPoint to)
{
    const QPoint delta = to - from;
    if (std::abs(delta.x()) < kSwipeDistance || std::abs(delta.x()) < 2 * std::abs(delta.y()))
        return;
    if (delta.x() < 0)
        showNextPage();
    else
        showPreviousPage();
}

void PageViewController::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Right) {
        showNextPage();
        return;
    }
    if (event->key() == Qt::Key_Left) {
        showPreviousPage();
        return;
    }
    ScreenController::keyPressEvent(event);
}

// Drags that start on a page turn it as well.
bool PageViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressing_ = true;
            // The event's own position is relative to the watched widget, so both ends of the drag
            // are mapped from global coordinates into this widget.
            pressAt_ = mapFromGlobal(mouse->globalPosition().toPoint());
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (pressing_ && mouse->button() == Qt::LeftButton) {
            // Cleared before the turn: a release that a child ignores travels on to its parents
            // and can arrive here again, and must not turn a second page.
            pressing_ = false;
            handleDrag(pressAt_, mapFromGlobal(mouse->globalPosition().toPoint()));
        }
    }
    return ScreenController::eventFilter(watched, event);
}

bool PageViewController::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The filter is installed only on the page and its children, so presses on this widget
        // itself are passed to it by hand.
        eventFilter(this, event);
        return ScreenController::event(event);
    case QEvent::TouchBegin: {
        auto* touch = static_cast<QTouchEvent*>(event);
        if (!touch->points().isEmpty())
            pressAt_ = touch->points().first().position().toPoint();
        // Qt sends the rest of a touch, including TouchEnd, only to a widget that accepted its
        // beginning.
        event->accept();
        return true;
    }
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        if (!touch->points().isEmpty())
            handleDrag(pressAt_, touch->points().first().position().toPoint());
        event->accept();
        return true;
    }
    default:
        return ScreenController::event(event);
    }
}

} // namespace lumitra
