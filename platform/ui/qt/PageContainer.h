#pragma once

#include "platform/ui/Palette.h"
#include "platform/ui/qt/ScreenController.h"

#include <QPointer>


#include <functional>

namespace lumitra::platform::ui {

// A page container: shows one page (a screen) at a time, turns to the page
// its data source gives before or after the current one on a swipe (a
// horizontal drag, the arrow keys or a touch swipe), and shows a row of
// dots for the pages with the current one marked. Pages it shows are its
// children; a page turned away is deleted.
class PageIndicator;
class SwipeGesture;

class PageContainer : public ScreenController {
    Q_OBJECT
public:
    enum class NavigationDirection { Forward, Reverse };

    struct DataSource {
        // The page before / after `page`, or null when there is none.
        std::function<ScreenController*(ScreenController* page)> pageBefore;
        std::function<ScreenController*(ScreenController* page)> pageAfter;
        // How many dots, and which one marks `page`; no count: no dots.
        std::function<int()> presentationCount;
        std::function<int(ScreenController* page)> presentationIndex;
    };

    PageContainer(QString identifier, const Palette& palette, QWidget* parent = nullptr);

    void setDataSource(DataSource dataSource) { dataSource_ = std::move(dataSource); }

    // Shows `page` in place of the current one.
    void setPage(ScreenController* page, NavigationDirection direction, bool animated);
    ScreenController* currentPage() const { return current_; }

    // What a swipe does: the next (left swipe) or previous page, if any.
    // False when there is none and nothing changed.
    bool showNextPage();
    bool showPreviousPage();

    int presentationCount() const;
    int presentationIndex() const;

    PageIndicator* pageIndicator() const { return indicator_; }

protected:
    void placeChildren() override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QRect pageArea() const;
    void updateIndicator();

    DataSource dataSource_;
    QPointer<ScreenController> current_;
    const Palette& palette_;
    PageIndicator* indicator_;
    SwipeGesture* swipe_ = nullptr;
};

} // namespace lumitra::platform::ui
