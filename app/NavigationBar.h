#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;

namespace lumitra {

// The red bar at the top of the information screens: a title and up to one
// text button on each side, in the bars' appearance tint.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit NavigationBar(const QString& title, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QPushButton* leftButton() const { return left_; }
    QPushButton* rightButton() const { return right_; }
    QPushButton* setLeftButton(const QString& text);
    QPushButton* setRightButton(const QString& text);

    // The tint of the titles and buttons of bars shown from now on.
    static void setAppearanceTintColor(QColor colour);
    static QColor appearanceTintColor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* makeButton(const QString& text);
    void applyTint();
    void place();

    QLabel* title_;
    QPushButton* left_ = nullptr;
    QPushButton* right_ = nullptr;
};

} // namespace lumitra
