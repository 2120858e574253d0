#pragma once

#include "platform/ui/Palette.h"

#include <QWidget>

class QLabel;

namespace lumitra::app {

// One row of a grouped list: a title, an optional subtitle below it, and at
// the right either a disclosure chevron or an accessory widget. A click
// (press and release inside) emits tapped(), as do Space and Return when
// the row has the keyboard; a row whose accessory takes the keyboard
// leaves it to the accessory.
class OptionsRowView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kHeightWithSubtitle = 60;

    OptionsRowView(const QString& title, const QString& subtitle, bool disclosure, const platform::ui::Palette& palette, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    void setAccessoryView(QWidget* accessory);
    // Draws the hairline below the row (all rows but a section's last).
    void setSeparatorVisible(bool visible);

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    void place();

    QLabel* title_;
    QLabel* subtitle_;
    QWidget* accessory_ = nullptr;
    bool disclosure_;
    bool separator_ = true;
    bool pressed_ = false;
};

} // namespace lumitra::app
