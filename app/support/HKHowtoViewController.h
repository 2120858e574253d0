#pragma once

#include "platform/ui/qt/PageViewController.h"
#include "platform/ui/qt/ScreenController.h"

#include <QPointer>
#include <QStringList>

#include <cstddef>

class QPushButton;

namespace lumitra {

class HKHowtoPageContentViewController;
class NavigationBar;

// The health-app walk-through: four pictures in a page container, and a
// button that starts the walk-through again.
class HKHowtoViewController final : public ScreenController {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "HKHowtoViewController";
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    explicit HKHowtoViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    // A new page for the index, or null outside the pictures.
    HKHowtoPageContentViewController* viewControllerAtIndex(std::size_t index);
    ScreenController* viewControllerBeforeViewController(ScreenController* page);
    ScreenController* viewControllerAfterViewController(ScreenController* page);
    int presentationCountForPageViewController() const { return static_cast<int>(pageImages_.size()); }
    int presentationIndexForPageViewController() const { return 0; }

    void startWalkthrough();

    const QStringList& pageImages() const { return pageImages_; }
    PageViewController* pageViewController() const { return pageViewController_; }
    QPushButton* startButton() const { return start_; }
    // The index of the page shown now, or kNotFound.
    std::size_t currentPageIndex() const;

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent* event) override;

private:
    NavigationBar* bar_;
    QPushButton* start_;
    QStringList pageImages_;
    QPointer<PageViewController> pageViewController_;
};

} // namespace lumitra
