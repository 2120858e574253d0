#pragma once

#include "platform/ui/Palette.h"

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace lumitra::app {

// A row of the label list (row kind "labelCell"): the label's name and,
// when the label is set, a checkmark. A tap on it is reported.
class TableCell : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "labelCell";

    TableCell(const QString& name, const platform::ui::Palette& palette, QWidget* parent);
    bool hasCheckmark() const { return checked_; }
    void setCheckmark(bool checked);

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space and Return act as a tap.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    QLabel* labelName_;
    bool checked_ = false;
};

// The label pop-up's list: eight rows of 40 points on a card with rounded
// corners, rows 0 to 6 for the labels and row 7 (row kind "labelsButtons")
// with the delete and close controls.
class ResultsLabelsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kRowCount = 8;
    static constexpr const char* kButtonsReuseIdentifier = "labelsButtons";

    ResultsLabelsView(const std::vector<std::string>& labels, const platform::ui::Palette& palette, QWidget* parent);

    void setCornerRadius(double radius);
    double cornerRadius() const { return cornerRadius_; }
    // Rows 0 to 6.
    TableCell* cell(int row) const;
    QPushButton* deleteButton() const { return deleteButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    // Checkmarks from the record's flags (a missing flag shows none).
    void showFlags(const std::vector<bool>& flags);
    // The keyboard on the first label, as the sheet opens.
    void focusFirstRow();

signals:
    void labelRowTapped(int row);
    void deleteTapped();
    void closeTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The arrows and Tab go round the rows and buttons; Escape closes.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    std::vector<QWidget*> keyboardStops() const;

    std::vector<TableCell*> cells_;
    QWidget* buttonsRow_;
    QPushButton* deleteButton_;
    QPushButton* closeButton_;
    double cornerRadius_ = 0;
};

} // namespace lumitra::app
