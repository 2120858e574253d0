#pragma once

#include "platform/ui/Palette.h"

#include <QWidget>

class QLabel;

namespace lumitra::app {

// A FAQ row: the question above its answer, as tall as their text needs.
class FaqRow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "cell";

    explicit FaqRow(const platform::ui::Palette& palette, QWidget* parent = nullptr);

    QLabel* labelTitle() const { return labelTitle_; }
    QLabel* labelSubTitle() const { return labelSubTitle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    QLabel* labelTitle_;
    QLabel* labelSubTitle_;
};

} // namespace lumitra::app
