#pragma once

#include "platform/ui/qt/QtPalette.h"

#include <QColor>
#include <QWidget>

namespace lumitra::platform::ui {

// A row of dots, one a page, the current one in its own tint.
class PageIndicator : public QWidget {
    Q_OBJECT
public:
    explicit PageIndicator(const Palette& palette, QWidget* parent = nullptr);

    void setNumberOfPages(int pages);
    int numberOfPages() const { return pages_; }
    // Clamped to the pages.
    void setCurrentPage(int page);
    int currentPage() const { return current_; }

    void setCurrentPageIndicatorTintColor(QColor colour);
    QColor currentPageIndicatorTintColor() const { return currentTint_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int pages_ = 0;
    int current_ = 0;
    QColor currentTint_;
    QColor tint_;
};

} // namespace lumitra::platform::ui
