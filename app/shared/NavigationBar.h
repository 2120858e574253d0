#pragma once

#include "platform/ui/Palette.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;

namespace lumitra::app {

// The red bar at the top of a screen: a title in the middle and text
// buttons on either side (the first right button is the outermost), in the
// palette's colour for text on the brand red.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit NavigationBar(const QString& title, const platform::ui::Palette& palette, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }

    QPushButton* addLeftButton(const QString& text, const QString& objectName);
    QPushButton* addRightButton(const QString& text, const QString& objectName);
    // The one button of a side, made on first use.
    QPushButton* setLeftButton(const QString& text);
    QPushButton* setRightButton(const QString& text);
    QPushButton* rightButton() const { return right_.empty() ? nullptr : right_.front(); }

    // Lays the buttons out again after a button was shown, hidden or renamed.
    void relayout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    QPushButton* makeButton(const QString& text, const QString& objectName);
    void applyTint();

    QLabel* title_;
    std::vector<QPushButton*> left_;
    std::vector<QPushButton*> right_;
};

} // namespace lumitra::app
