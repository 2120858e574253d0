#pragma once

#include "platform/ui/Palette.h"

#include "platform/ui/qt/ScreenController.h"

#include <cstddef>

class QLabel;

namespace lumitra::app {

// One page of the health-app walk-through: the picture of its step.
class HealthHowtoPage final : public platform::ui::ScreenController {
    Q_OBJECT
public:
    explicit HealthHowtoPage(const platform::ui::Palette& palette, QWidget* parent = nullptr);

    // Set before the page is built.
    std::size_t pageIndex = 0;

    // "hkhowto_page1.png" ... "hkhowto_page4.png" for 0 to 3; empty otherwise.
    static QString imageNameForIndex(std::size_t index);

    void build() override;
    QLabel* howtoImage() const { return howtoImage_; }

protected:
    void placeChildren() override;

private:
    const platform::ui::Palette& palette_;
    void showImage();

    QLabel* howtoImage_;
};

} // namespace lumitra::app
