/*
 * Shows the main screens alone, with the history beside them, or with history and charts beside
 * them, depending on the width. Each pane is a scroll area around its own navigator; the side
 * panes are made when first needed and afterwards only hidden. start() must show the first screen
 * before any side pane can appear. From then on resizes and changes of the front screen lead to
 * arrange(), which switches panes, redirects transitions and places everything, while writes to
 * the defaults are passed on to each navigator.
 */
#include "app/DesktopWorkspace.h"

#include "app/measurement/MeasurementLayout.h"
#include "app/shared/MainLayout.h"
#include "history/UserDefaults.h"
#include "platform/ui/Palette.h"
#include "platform/ui/qt/QtPalette.h"
#include "platform/ui/qt/ScreenController.h"
#include "app/shared/Translated.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

namespace lumitra::app {
namespace {

constexpr int kDivider = 1;

QString name(const char* identifier) { return QString::fromLatin1(identifier); }

// The keyboard goes to the pane's list, or else to its first control.
void focusPane(platform::ui::ScreenNavigator* screens)
{
    platform::ui::ScreenController* front = screens ? screens->topScreen() : nullptr;
    if (!front)
        return;
    // Lists that are hidden or refuse focus are passed over; if none is left, the first visible
    // control reachable by Tab gets the keyboard.
    for (QAbstractItemView* list : front->findChildren<QAbstractItemView*>())
        if (list->isVisible() && list->focusPolicy() != Qt::NoFocus) {
            list->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    for (QWidget* control : front->findChildren<QWidget*>())
        if (control->isVisible() && (control->focusPolicy() & Qt::TabFocus)) {
            control->setFocus(Qt::ShortcutFocusReason);
            return;
        }
}

} // namespace

// The widest arrangement is tested first, and a width exactly at a threshold already gets the
// additional pane.
DesktopWorkspace::Arrangement DesktopWorkspace::arrangementFor(int width)
{
    if (width >= kChartsBesideWidth)
        return Arrangement::HistoryAndChartsBeside;
    if (width >= kHistoryBesideWidth)
        return Arrangement::HistoryBeside;
    return Arrangement::OnePane;
}

DesktopWorkspace::DesktopWorkspace(platform::ui::ScreenFactory makeScreen, const platform::ui::ColourSchemeInUse& colours,
                                   QWidget* parent)
    : QWidget(parent), makeScreen_(std::move(makeScreen)), colours_(colours),
      main_(new platform::ui::ScreenNavigator(MainLayout::layout(), makeScreen_)), mainPane_(makePane(main_, kSmallestScreens))
{
    // The height is the larger of the two, so the window can't be made too short for the
    // measurement's start to be visible.
    setMinimumSize(paneWidthFloor(), std::max(kSmallestHeight, MeasurementLayout::startVisibleHeight()));
}

DesktopWorkspace::~DesktopWorkspace()
{
    // The observer captures this object and would be called after its end if it stayed registered.
    // Without a successful start there is none to remove.
    if (defaults_)
        defaults_->removeWriteObserver(writeObserver_);
}

int DesktopWorkspace::paneWidthFloor() const
{
    // Room for the screens beside a vertical scroll bar, so that a short
    // window scrolls up and down only.
    return kSmallestScreens.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QScrollArea* DesktopWorkspace::makePane(platform::ui::ScreenNavigator* screens, QSize smallest)
{
    auto* pane = new QScrollArea(this);
    pane->setFrameShape(QFrame::NoFrame);
    // The screens grow with the pane and scroll only when it is smaller than the minimum set on
    // them below. setWidget makes the pane their owner.
    pane->setWidgetResizable(true);
    pane->setFocusPolicy(Qt::NoFocus);
    screens->setMinimumSize(smallest);
    pane->setWidget(screens);
    return pane;
}

platform::ui::ScreenNavigator* DesktopWorkspace::makeNavigator(
    const QString& layoutName, const QString& initialScreen,
    std::map<QString, platform::ui::ScreenLayout::Transition> transitions)
{
    platform::ui::ScreenLayout layout;
    layout.name = layoutName;
    layout.initialScreen = initialScreen;
    layout.transitions = std::move(transitions);
    // The layout must name each screen it can reach: for the history pane that gives the results
    // list and, from its one transition, the chart.
    layout.screens = {initialScreen};
    for (const auto& transition : layout.transitions)
        layout.screens.push_back(transition.second.destination);
    return new platform::ui::ScreenNavigator(std::move(layout), makeScreen_);
}

platform::ui::ScreenController* DesktopWorkspace::start(history::UserDefaults& defaults)
{
    platform::ui::ScreenController* first = main_->showInitialScreen();
    if (!first)
        return nullptr;
    // Until this is set, arrange() keeps to one pane. Call start() once only, since each
    // successful call connects and registers again.
    started_ = true;
    connect(main_, &platform::ui::ScreenNavigator::frontChanged, this, [this] { arrange(); });
    defaults_ = &defaults;
    // A write may come from any thread; the panes hear of it once, on theirs.
    writeObserver_ = defaults.addWriteObserver([this] {
        // exchange returns the earlier value, so three writes in quick succession queue one call,
        // not three.
        if (!changeTold_.exchange(true))
            QMetaObject::invokeMethod(this, [this] { tellStoreChanged(); }, Qt::QueuedConnection);
    });
    arrange();
    return first;
}

QScrollArea* DesktopWorkspace::paneOf(const platform::ui::ScreenNavigator* screens) const
{
    if (screens == main_)
        return mainPane_;
    // The null test matters: before the history pane exists, a null argument would equal history_.
    if (screens && screens == history_)
        return historyPane_;
    if (screens && screens == charts_)
        return chartPane_;
    return nullptr;
}

void DesktopWorkspace::tellStoreChanged()
{
    // Cleared before the screens are told, so that a write arriving meanwhile queues another round
    // instead of being lost.
    changeTold_ = false;
    for (platform::ui::ScreenNavigator* screens : {main_, history_, charts_})
        if (screens)
            screens->tellStoreChanged();
}

void DesktopWorkspace::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void DesktopWorkspace::arrange()
{
    // A screen presented over the measurement (the introduction, the FAQ)
    // has the whole window while it is open.
    const Arrangement wanted = started_ && main_->modals().empty() ? arrangementFor(width()) : Arrangement::OnePane;
    const bool historyBeside = wanted != Arrangement::OnePane;
    const bool chartsBeside = wanted == Arrangement::HistoryAndChartsBeside;
    // Only a change of arrangement builds, redirects or hides panes; a plain resize goes straight
    // on to the placing below.
    if (wanted != arrangement_) {
        // Stored before the work below, because popping screens can change the front screen and so
        // call arrange() again, which must then find the change already taken.
        arrangement_ = wanted;
        if (historyBeside && !history_) {
            history_ = makeNavigator(_q("History"), name(MainLayout::kResultsScreen),
                                     {{QStringLiteral("chart"),
                                       {name(MainLayout::kChartScreen), platform::ui::Presentation::Push}}});
            // The list and the charts fit any height: only the width is theirs.
            historyPane_ = makePane(history_, QSize(kSmallestScreens.width(), kSmallestHeight));
            history_->showInitialScreen();
        }
        if (chartsBeside && !charts_) {
            charts_ = makeNavigator(_q("Charts"), name(MainLayout::kChartScreen), {});
            chartPane_ = makePane(charts_, QSize(kSmallestScreens.width(), kSmallestHeight));
            charts_->showInitialScreen();
        }
        // With the history beside, "results" moves the keyboard there instead of opening a second
        // list; an empty function takes the redirection away. The history's "chart" transition is
        // treated alike.
        if (historyBeside)
            main_->redirectTransition(QStringLiteral("results"), [this] { focusPane(history_); });
        else
            main_->redirectTransition(QStringLiteral("results"), {});
        if (history_) {
            if (chartsBeside)
                history_->redirectTransition(QStringLiteral("chart"), [this] { focusPane(charts_); });
            else
                history_->redirectTransition(QStringLiteral("chart"), {});
        }
        popScreensShownBeside();
        for (auto [pane, screens, shown] : {std::tuple{historyPane_, history_, historyBeside},
                                            std::tuple{chartPane_, charts_, chartsBeside}}) {
            // Compared through isVisibleTo, since isVisible would be false for both panes while
            // the window is not yet shown.
            if (!pane || pane->isVisibleTo(this) == shown)
                continue;
            pane->setVisible(shown);
            if (shown)
                screens->tellStoreChanged();
        }
    }
    // A screen that lays itself out by height (the measurement) says how
    // short it may be; the others keep the canvas's height and the pane scrolls.
    const platform::ui::ScreenController* front = main_->topScreen();
    // A front screen that sets a minimum height of 420 makes the pane scroll only below 420; Qt's
    // default of 0 means that none was set.
    main_->setMinimumHeight(front && front->minimumHeight() > 0 ? front->minimumHeight() : kSmallestScreens.height());
    placePanes();
    update();
}

// A screen that now has a pane of its own leaves the pane it was pushed in.
void DesktopWorkspace::popScreensShownBeside()
{
    // Pops from the top and stops at the first screen not named, never removing the root. With
    // measurement, results and chart on the main stack, only the measurement is left.
    const auto popWhileOnTop = [](platform::ui::ScreenNavigator* screens, std::initializer_list<const char*> identifiers) {
        while (screens && screens->stack().size() > 1) {
            const QString top = screens->stack().back()->identifier();
            if (std::none_of(identifiers.begin(), identifiers.end(),
                             [&top](const char* identifier) { return top == QLatin1String(identifier); }))
                return;
            screens->pop(false);
        }
    };
    if (arrangement_ != Arrangement::OnePane)
        popWhileOnTop(main_, {MainLayout::kChartScreen, MainLayout::kResultsScreen});
    if (arrangement_ == Arrangement::HistoryAndChartsBeside)
        popWhileOnTop(history_, {MainLayout::kChartScreen});
}

void DesktopWorkspace::placePanes()
{
    const int w = width();
    const int h = height();
    const int floor = paneWidthFloor();
    switch (arrangement_) {
    case Arrangement::OnePane:
        mainPane_->setGeometry(0, 0, w, h);
        return;
    case Arrangement::HistoryBeside: {
        // In this arrangement a width of 1280 gives 460 to the measurement, if the floor is no
        // higher, and 819 to the history after the divider. The floor must not exceed the upper
        // bound, as std::clamp requires.
        const int measurement = std::clamp(w * 36 / 100, floor, 480);
        mainPane_->setGeometry(0, 0, measurement, h);
        historyPane_->setGeometry(measurement + kDivider, 0, w - measurement - kDivider, h);
        return;
    }
    case Arrangement::HistoryAndChartsBeside: {
        const int measurement = std::clamp(w * 30 / 100, floor, 520);
        // At a width of 1800, 30 percent is 540 and is cut to 520. Two dividers leave 1278, of
        // which the list takes 511, if the floor allows, and the charts 767; they start at 1033
        // and end exactly at 1800.
        const int rest = w - measurement - 2 * kDivider;
        const int list = std::clamp(rest * 40 / 100, floor, 560);
        mainPane_->setGeometry(0, 0, measurement, h);
        historyPane_->setGeometry(measurement + kDivider, 0, list, h);
        chartPane_->setGeometry(measurement + list + 2 * kDivider, 0, rest - list, h);
        return;
    }
    }
}

// The colour is looked up at each paint instead of being stored with the panes.
void DesktopWorkspace::paintEvent(QPaintEvent*)
{
    // The gaps between the panes are their dividers.
    QPainter(this).fillRect(rect(), platform::ui::qColour(colours_.palette().divider));
}

} // namespace lumitra::app
