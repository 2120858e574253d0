#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;

namespace lumitra {

// The red bar at the top of a pushed screen: a title in the middle, text
// buttons on either side (the first right button is the outermost).
class ResultsNavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit ResultsNavigationBar(const QString& title, QWidget* parent = nullptr);

    QPushButton* addLeftButton(const QString& title, const QString& objectName);
    QPushButton* addRightButton(const QString& title, const QString& objectName);
    void setTitle(const QString& title);
    QLabel* titleLabel() const { return title_; }
    // Lays the buttons out again after a title change.
    void relayout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* makeButton(const QString& title, const QString& objectName);

    QLabel* title_;
    std::vector<QPushButton*> left_;
    std::vector<QPushButton*> right_;
};

} // namespace lumitra
