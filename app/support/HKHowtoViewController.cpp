/*
 * Runs a walk-through of pictures inside a page container. Loading the view makes the container
 * through the screen registry, gives it callbacks that create the neighbouring pages on demand,
 * and shows the first page. The list of picture names sets how many pages there are, while each
 * page finds its own picture from its index. If the container can't be made, the bar and the
 * button remain and the code that uses the container skips it.
 */
#include "app/support/HKHowtoViewController.h"

#include "app/shared/ButtonStyle.h"
#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "app/support/HKHowtoPageContentViewController.h"
#include "app/support/InfoScreenNames.h"
#include "app/shared/MainLayout.h"
#include "app/shared/NavigationBar.h"
#include "app/shared/ScreenPresentation.h"
#include "platform/foundation/Log.h"
#include "platform/ui/qt/PageIndicator.h"
#include "platform/ui/qt/PageViewController.h"
#include "platform/ui/qt/ScreenNavigator.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace lumitra {
namespace {
// Height kept free under the pages: 10 above the button, 40 for the button and 14 below it.
constexpr int kButtonArea = 64;
} // namespace

HKHowtoViewController::HKHowtoViewController(QWidget* parent)
    : ScreenController(QString::fromLatin1(kIdentifier), parent), bar_(new NavigationBar(QString(), this)),
      start_(new QPushButton(QStringLiteral("Start again"), this))
{
    connect(bar_->setLeftButton(QStringLiteral("\u2039 Back")), &QPushButton::clicked, this,
            [this] { ScreenPresentation::close(*this); });
    start_->setObjectName(QStringLiteral("startWalkthroughButton"));
    start_->setFont(AppFonts::medium(16));
    start_->setCursor(Qt::PointingHandCursor);
    start_->setStyleSheet(ButtonStyle::outlined(20, 2));
    connect(start_, &QPushButton::clicked, this, [this] { startWalkthrough(); });
}

void HKHowtoViewController::viewDidLoad()
{
    bar_->titleLabel()->setText(QStringLiteral("Health data"));
    // Only the length of this list is used here to limit the pages. The page class builds the file
    // names itself, so a fifth picture needs its index limit raised as well.
    pageImages_ = {QStringLiteral("hkhowto_page1.png"), QStringLiteral("hkhowto_page2.png"),
                   QStringLiteral("hkhowto_page3.png"), QStringLiteral("hkhowto_page4.png")};

    ScreenController* container = ScreenRegistry::instantiate(QString::fromLatin1(MainLayout::kHealthHowtoScreen));
    pageViewController_ = qobject_cast<PageViewController*>(container);
    if (!pageViewController_) {
        LUMITRA_WARNING("Health data: the page container \"%s\" is missing", MainLayout::kHealthHowtoScreen);
        // The registry may have returned a screen of another type, which nobody else owns;
        // deleting null does nothing.
        delete container;
        return;
    }
    // The callbacks capture this screen, which becomes the container's parent further down.
    PageViewController::DataSource source;
    source.viewControllerBefore = [this](ScreenController* page) { return viewControllerBeforeViewController(page); };
    source.viewControllerAfter = [this](ScreenController* page) { return viewControllerAfterViewController(page); };
    source.presentationCount = [this] { return presentationCountForPageViewController(); };
    source.presentationIndex = [](ScreenController* page) {
        auto* content = qobject_cast<HKHowtoPageContentViewController*>(page);
        return content ? static_cast<int>(content->pageIndex) : 0;
    };
    // The source goes in before the first page, so the container can ask for neighbours and the
    // page count from the start.
    pageViewController_->setDataSource(std::move(source));
    pageViewController_->setViewController(viewControllerAtIndex(0), PageViewController::NavigationDirection::Forward,
                                           false);
    pageViewController_->setParent(this);
    pageViewController_->loadViewIfNeeded();
    pageViewController_->setGeometry(rect());
    // Giving a widget a new parent hides it, so it has to be shown explicitly.
    pageViewController_->show();
    // The keyboard arrives on the pages: the arrows turn them.
    setFocusProxy(pageViewController_);
    // The container was given the whole screen above; this fits it between the bar and the button
    // and raises the bar over it.
    layoutSubviews();
}

HKHowtoPageContentViewController* HKHowtoViewController::viewControllerAtIndex(std::size_t index)
{
    if (index >= static_cast<std::size_t>(pageImages_.size()))
        return nullptr;
    auto* page = qobject_cast<HKHowtoPageContentViewController*>(
        ScreenRegistry::instantiate(QString::fromLatin1(MainLayout::kHealthHowtoPage)));
    if (!page)
        return nullptr;
    // The index has to be in place before the page loads, since loading picks the picture from it.
    page->pageIndex = index;
    return page;
}

ScreenController* HKHowtoViewController::viewControllerBeforeViewController(ScreenController* page)
{
    auto* content = qobject_cast<HKHowtoPageContentViewController*>(page);
    // The first page has nothing before it, and 0 - 1 would wrap round to the largest unsigned
    // value.
    if (!content || content->pageIndex == 0 || content->pageIndex == kNotFound)
        return nullptr;
    return viewControllerAtIndex(content->pageIndex - 1);
}

ScreenController* HKHowtoViewController::viewControllerAfterViewController(ScreenController* page)
{
    auto* content = qobject_cast<HKHowtoPageContentViewController*>(page);
    if (!content || content->pageIndex == kNotFound)
        return nullptr;
    const std::size_t next = content->pageIndex + 1;
    // With four pictures, index 2 leads to 3, and from index 3 the next would be 4, the end of the
    // list.
    if (next == static_cast<std::size_t>(pageImages_.size()))
        return nullptr;
    return viewControllerAtIndex(next);
}

std::size_t HKHowtoViewController::currentPageIndex() const
{
    // The pointer is a QPointer: null until loading has made the container, and null again once
    // the container is destroyed.
    if (!pageViewController_)
        return kNotFound;
    auto* content = qobject_cast<HKHowtoPageContentViewController*>(pageViewController_->currentPage());
    return content ? content->pageIndex : kNotFound;
}

void HKHowtoViewController::startWalkthrough()
{
    LUMITRA_DEBUG("start walk through");
    // Makes a fresh first page instead of going back through the earlier ones, and turns to it
    // without animation.
    if (pageViewController_)
        pageViewController_->setViewController(viewControllerAtIndex(0),
                                               PageViewController::NavigationDirection::Reverse, false);
}

void HKHowtoViewController::layoutSubviews()
{
    bar_->setGeometry(0, 0, width(), NavigationBar::kHeight);
    if (pageViewController_)
        pageViewController_->setGeometry(0, NavigationBar::kHeight, width(),
                                         std::max(0, height() - NavigationBar::kHeight - kButtonArea));
    // Centred by its fixed width: a screen 375 wide puts the left edge at (375 - 180) / 2 = 97.
    start_->setGeometry((width() - 180) / 2, height() - kButtonArea + 10, 180, 40);
    bar_->raise();
}

void HKHowtoViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), qColour(Palette::current().background));
}

namespace {
const ScreenRegistration howtoScreen(QString::fromLatin1(HKHowtoViewController::kIdentifier),
                                     [] { return new HKHowtoViewController(); });
// The container has a registration of its own, under the name viewDidLoad asks for. It needs its
// identifier passed in because the class is a general one.
const ScreenRegistration howtoPages(QString::fromLatin1(MainLayout::kHealthHowtoScreen), [] {
    return new PageViewController(QString::fromLatin1(MainLayout::kHealthHowtoScreen));
});
} // namespace

} // namespace lumitra
