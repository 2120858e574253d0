#pragma once

#include "platform/ui/Palette.h"

#include "platform/ui/qt/PageContainer.h"
#include "platform/ui/qt/ScreenController.h"

#include <QPointer>
#include <QStringList>

#include <cstddef>

class QPushButton;

namespace lumitra::app {

class HealthHowtoPage;
class NavigationBar;

// The health-app walk-through: four pictures in a page container, and a
// button that starts the walk-through again.
class HealthHowtoScreen final : public platform::ui::ScreenController {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "HKHowtoViewController";
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    explicit HealthHowtoScreen(const platform::ui::Palette& palette, QWidget* parent = nullptr);

    void build() override;

    // A new page for the index, or null outside the pictures.
    HealthHowtoPage* pageAtIndex(std::size_t index);
    platform::ui::ScreenController* pageBefore(platform::ui::ScreenController* page);
    platform::ui::ScreenController* pageAfter(platform::ui::ScreenController* page);
    int pageCount() const { return static_cast<int>(pageImages_.size()); }
    int firstPageIndex() const { return 0; }

    void startWalkthrough();

    const QStringList& pageImages() const { return pageImages_; }
    platform::ui::PageContainer* pageContainer() const { return pageContainer_; }
    QPushButton* startButton() const { return start_; }
    // The index of the page shown now, or kNotFound.
    std::size_t currentPageIndex() const;

protected:
    void placeChildren() override;
    void paintEvent(QPaintEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    NavigationBar* bar_;
    QPushButton* start_;
    QStringList pageImages_;
    QPointer<platform::ui::PageContainer> pageContainer_;
};

} // namespace lumitra::app
