/*
 * Shows one page at a time above an optional strip of dots and turns pages on a swipe. A swipe
 * reaches showNextPage or showPreviousPage, which ask the data source for the neighbour of the
 * current page and hand it to setPage. That swaps the pages and then refreshes the dots and the
 * layout, whose split depends on the data source's page count.
 */
#include "platform/ui/qt/PageContainer.h"

#include "platform/ui/qt/AnimatedElement.h"
#include "platform/ui/qt/PageIndicator.h"
#include "platform/ui/qt/QtPalette.h"
#include "platform/ui/qt/SwipeGesture.h"

#include <QPainter>

#include <cmath>

namespace lumitra::platform::ui {
namespace {
constexpr int kIndicatorHeight = 36;
} // namespace

PageContainer::PageContainer(QString identifier, const Palette& palette, QWidget* parent)
    : ScreenController(std::move(identifier), parent), palette_(palette), indicator_(new PageIndicator(palette, this))
{
    indicator_->setCurrentPageIndicatorTintColor(qColour(palette_.brand));
    setFocusPolicy(Qt::StrongFocus);
    swipe_ = new SwipeGesture(this, SwipeGesture::ArrowKeys::AsPages, [this](SwipeGesture::Direction direction) {
        direction == SwipeGesture::Direction::Left ? showNextPage() : showPreviousPage();
    });
}

void PageContainer::setPage(ScreenController* page, NavigationDirection direction, bool animated)
{
    // Setting the current page again must do nothing, since it would otherwise be hidden and
    // deleted below as the outgoing one.
    if (!page || page == current_)
        return;
    ScreenController* outgoing = current_;
    // The container takes ownership here; reparenting also hides a widget, hence the show() below.
    page->setParent(this);
    page->buildIfNeeded();
    // Drags that start on a page turn it as well.
    swipe_->watch(page);
    // The search is recursive but finds only widgets that exist by now, so it has to follow
    // buildIfNeeded.
    for (QWidget* child : page->findChildren<QWidget*>())
        swipe_->watch(child);
    page->setGeometry(pageArea());
    current_ = page;
    page->show();
    page->raise();
    if (outgoing) {
        outgoing->hide();
        // Deletion waits for the event loop, because the swipe being handled may have come from
        // this page or its children.
        outgoing->deleteLater();
    }
    if (animated)
        AnimatedElement::of(page)->run(direction == NavigationDirection::Forward ? QStringLiteral("slideLeft")
                                                                                 : QStringLiteral("slideRight"));
    updateIndicator();
}

bool PageContainer::showNextPage()
{
    if (!current_ || !dataSource_.pageAfter)
        return false;
    ScreenController* next = dataSource_.pageAfter(current_);
    if (!next)
        return false;
    setPage(next, NavigationDirection::Forward, true);
    return true;
}

bool PageContainer::showPreviousPage()
{
    if (!current_ || !dataSource_.pageBefore)
        return false;
    ScreenController* previous = dataSource_.pageBefore(current_);
    if (!previous)
        return false;
    setPage(previous, NavigationDirection::Reverse, true);
    return true;
}

int PageContainer::presentationCount() const
{
    return dataSource_.presentationCount ? dataSource_.presentationCount() : 0;
}

int PageContainer::presentationIndex() const
{
    return dataSource_.presentationIndex && current_ ? dataSource_.presentationIndex(current_) : 0;
}

void PageContainer::updateIndicator()
{
    indicator_->setNumberOfPages(presentationCount());
    indicator_->setCurrentPage(presentationIndex());
    indicator_->setVisible(presentationCount() > 0);
    placeChildren();
}

void PageContainer::showEvent(QShowEvent* event)
{
    ScreenController::showEvent(event);
    // setDataSource only stores the callbacks, so the count and index are read afresh on show.
    updateIndicator();
}

QRect PageContainer::pageArea() const
{
    const int indicator = presentationCount() > 0 ? kIndicatorHeight : 0;
    // With dots, a height of 600 leaves 564 for the page; a height of 20 gives 0, not -16.
    return QRect(0, 0, width(), std::max(0, height() - indicator));
}

void PageContainer::placeChildren()
{
    if (current_)
        current_->setGeometry(pageArea());
    indicator_->setGeometry(0, height() - kIndicatorHeight, width(), kIndicatorHeight);
}

void PageContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), qColour(palette_.background));
}

} // namespace lumitra::platform::ui
