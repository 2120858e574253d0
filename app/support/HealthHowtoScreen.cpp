/*
 * Runs a four-page picture walk-through inside a page container, with a back button above and a
 * restart button below. build() fills the list of pictures, then hands the container callbacks
 * that lead back to pageBefore() and pageAfter(). These read the index from the page they are
 * given and make its neighbour, so the screen keeps no current position itself; currentPageIndex()
 * asks the container.
 */
#include "app/support/HealthHowtoScreen.h"

#include "app/shared/ButtonStyle.h"
#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "app/support/HealthHowtoPage.h"
#include "app/support/InfoScreenNames.h"
#include "app/shared/MainLayout.h"
#include "app/shared/NavigationBar.h"
#include "app/shared/ScreenPresentation.h"
#include "platform/foundation/Log.h"
#include "platform/ui/qt/PageIndicator.h"
#include "platform/ui/qt/PageContainer.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "app/shared/Translated.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace lumitra::app {
namespace {
// Height kept free at the bottom for the restart button; placeChildren() takes it off the pages
// and places the button within it.
constexpr int kButtonArea = 64;
} // namespace

HealthHowtoScreen::HealthHowtoScreen(const platform::ui::Palette& colours, QWidget* parent)
    : platform::ui::ScreenController(QString::fromLatin1(kIdentifier), parent), palette_(colours), bar_(new NavigationBar(QString(), palette_, this)),
      start_(new QPushButton(_q("Start again"), this))
{
    connect(bar_->setLeftButton(_q("\u2039 Back")), &QPushButton::clicked, this,
            [this] { ScreenPresentation::close(*this); });
    start_->setObjectName(QStringLiteral("startWalkthroughButton"));
    start_->setFont(AppFonts::medium(16));
    start_->setCursor(Qt::PointingHandCursor);
    start_->setStyleSheet(ButtonStyle::outlined(palette_, 20, 2));
    connect(start_, &QPushButton::clicked, this, [this] { startWalkthrough(); });
}

void HealthHowtoScreen::build()
{
    bar_->titleLabel()->setText(_q("Health data"));
    // Only the number of names steers the paging; each page works out its own file name from its
    // index. The two have to agree: a fifth name here would add a page with no picture, as
    // HealthHowtoPage knows indexes 0 to 3.
    pageImages_ = {QStringLiteral("hkhowto_page1.png"), QStringLiteral("hkhowto_page2.png"),
                   QStringLiteral("hkhowto_page3.png"), QStringLiteral("hkhowto_page4.png")};

    pageContainer_ = new platform::ui::PageContainer(QString::fromLatin1(MainLayout::kHealthHowtoScreen), palette_);
    platform::ui::PageContainer::DataSource source;
    // The callbacks capture this, so the container must not call them after the screen has gone;
    // making it a child of the screen below ties their lifetimes together.
    source.pageBefore = [this](platform::ui::ScreenController* page) { return pageBefore(page); };
    source.pageAfter = [this](platform::ui::ScreenController* page) { return pageAfter(page); };
    source.presentationCount = [this] { return pageCount(); };
    // A page of another type, or none, counts as the first page.
    source.presentationIndex = [](platform::ui::ScreenController* page) {
        auto* content = qobject_cast<HealthHowtoPage*>(page);
        return content ? static_cast<int>(content->pageIndex) : 0;
    };
    pageContainer_->setDataSource(std::move(source));
    // pageAtIndex() checks the index against pageImages_, so the list has to be filled before this
    // call, or the first page would be null.
    pageContainer_->setPage(pageAtIndex(0), platform::ui::PageContainer::NavigationDirection::Forward,
                                           false);
    pageContainer_->setParent(this);
    pageContainer_->buildIfNeeded();
    pageContainer_->setGeometry(rect());
    pageContainer_->show();
    // The keyboard arrives on the pages: the arrows turn them.
    setFocusProxy(pageContainer_);
    // Layout passes that ran before the container existed skipped it, so the full-screen rectangle
    // set above is now cut down to the space between the bar and the button.
    placeChildren();
}

HealthHowtoPage* HealthHowtoScreen::pageAtIndex(std::size_t index)
{
    if (index >= static_cast<std::size_t>(pageImages_.size()))
        return nullptr;
    // Every call makes a new page without a parent, so the receiver has to take ownership. The
    // index is set before the page is returned because the page reads it when it is built.
    auto* page = new HealthHowtoPage(palette_);
    page->pageIndex = index;
    return page;
}

platform::ui::ScreenController* HealthHowtoScreen::pageBefore(platform::ui::ScreenController* page)
{
    auto* content = qobject_cast<HealthHowtoPage*>(page);
    // Null tells the container that there is nothing before this page. Index 0 has to be stopped
    // here, since 0 - 1 would wrap round to the largest std::size_t.
    if (!content || content->pageIndex == 0 || content->pageIndex == kNotFound)
        return nullptr;
    return pageAtIndex(content->pageIndex - 1);
}

platform::ui::ScreenController* HealthHowtoScreen::pageAfter(platform::ui::ScreenController* page)
{
    auto* content = qobject_cast<HealthHowtoPage*>(page);
    if (!content || content->pageIndex == kNotFound)
        return nullptr;
    // With four pictures, page 2 leads to 3, while page 3 gives next = 4, equal to the count, and
    // so ends the walk-through.
    const std::size_t next = content->pageIndex + 1;
    if (next == static_cast<std::size_t>(pageImages_.size()))
        return nullptr;
    return pageAtIndex(next);
}

std::size_t HealthHowtoScreen::currentPageIndex() const
{
    // The container is made in build() and held by a QPointer, so this covers both the time before
    // it exists and the time after it is destroyed.
    if (!pageContainer_)
        return kNotFound;
    auto* content = qobject_cast<HealthHowtoPage*>(pageContainer_->currentPage());
    return content ? content->pageIndex : kNotFound;
}

void HealthHowtoScreen::startWalkthrough()
{
    LUMITRA_DEBUG("start walk through");
    // Puts a fresh first page in place without animation, whichever page is showing; before
    // build() the button does nothing.
    if (pageContainer_)
        pageContainer_->setPage(pageAtIndex(0),
                                               platform::ui::PageContainer::NavigationDirection::Reverse, false);
}

void HealthHowtoScreen::placeChildren()
{
    bar_->setGeometry(0, 0, width(), NavigationBar::kHeight);
    if (pageContainer_)
        pageContainer_->setGeometry(0, NavigationBar::kHeight, width(),
                                         std::max(0, height() - NavigationBar::kHeight - kButtonArea));
    // Centred in the bottom strip: on a 375 by 667 screen it sits at x 97, y 613 and ends at y
    // 653, leaving 14 pixels below.
    start_->setGeometry((width() - 180) / 2, height() - kButtonArea + 10, 180, 40);
    // The container is created after the bar and would otherwise be stacked above it.
    bar_->raise();
}

void HealthHowtoScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::qColour(palette_.background));
}

} // namespace lumitra::app
