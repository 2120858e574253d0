#pragma once

#include "platform/ui/ColourSchemeInUse.h"
#include "platform/ui/qt/ScreenNavigator.h"

#include <QWidget>

#include <atomic>

class QScrollArea;

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::app {

// The window's content. Where the window is wide enough the history stands
// beside the measurement, and on a wider window the charts beside the
// list too, each a pane of its own; below that one pane shows the screens
// one at a time, with the navigation bars' buttons between them. A screen
// presented over the measurement (the introduction, the FAQ) has the whole
// window. Every pane scrolls when the window is smaller than its screens.
class DesktopWorkspace final : public QWidget {
    Q_OBJECT
public:
    enum class Arrangement { OnePane, HistoryBeside, HistoryAndChartsBeside };
    static constexpr int kHistoryBesideWidth = 840;
    static constexpr int kChartsBesideWidth = 1280;
    // The screens are laid out for at least this many points; the
    // measurement lays itself out by height down to its own least height.
    static constexpr QSize kSmallestScreens{375, 667};
    // The window may be smaller still: its panes scroll. The workspace is
    // never shorter than the measurement's least height, so that at the
    // window's smallest the measurement is whole.
    static constexpr int kSmallestHeight = 400;

    static Arrangement arrangementFor(int width);

    // The main screens, made with `makeScreen`, in the first pane; the
    // panes drawn in the scheme in use.
    DesktopWorkspace(platform::ui::ScreenFactory makeScreen, const platform::ui::ColourSchemeInUse& colours, QWidget* parent = nullptr);
    ~DesktopWorkspace() override;

    // Shows the first screen; the panes beside it follow from now on, and
    // every pane shows anew what changes in `defaults`. Null when the build
    // has no first screen.
    platform::ui::ScreenController* start(history::UserDefaults& defaults);

    platform::ui::ScreenNavigator& screens() { return *main_; }
    // The panes beside the main screens; null until first needed.
    platform::ui::ScreenNavigator* historyScreens() const { return history_; }
    platform::ui::ScreenNavigator* chartScreens() const { return charts_; }
    Arrangement arrangement() const { return arrangement_; }
    // Where a pane lies in the workspace, and its scroll area.
    QScrollArea* paneOf(const platform::ui::ScreenNavigator* screens) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QScrollArea* makePane(platform::ui::ScreenNavigator* screens, QSize smallest);
    platform::ui::ScreenNavigator* makeNavigator(const QString& name, const QString& initialScreen,
                                                 std::map<QString, platform::ui::ScreenLayout::Transition> transitions);
    void arrange();
    void placePanes();
    void popScreensShownBeside();
    void tellStoreChanged();
    int paneWidthFloor() const;

    platform::ui::ScreenFactory makeScreen_;
    const platform::ui::ColourSchemeInUse& colours_;
    platform::ui::ScreenNavigator* main_;
    QScrollArea* mainPane_;
    platform::ui::ScreenNavigator* history_ = nullptr;
    QScrollArea* historyPane_ = nullptr;
    platform::ui::ScreenNavigator* charts_ = nullptr;
    QScrollArea* chartPane_ = nullptr;
    Arrangement arrangement_ = Arrangement::OnePane;
    bool started_ = false;
    history::UserDefaults* defaults_ = nullptr;
    int writeObserver_ = 0;
    std::atomic<bool> changeTold_{false};
};

} // namespace lumitra::app
