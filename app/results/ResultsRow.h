#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;

namespace lumitra::history {
struct HistoryRowTexts;
} // namespace lumitra::history

namespace lumitra {


// One row of the results list (row kind "cell", 50 points high): the
// record's date, heart rate, SpO2 and label names. It only shows them.
class ResultsRow {
public:
    static constexpr int kHeight = 50;
    // How far a swipe moves the row aside for its "Delete" action.
    static constexpr int kSwipeActionWidth = 80;

    ResultsRow() = default;
    explicit ResultsRow(const history::HistoryRowTexts& texts);

    QString dateLabel;
    QString heartrateLabel;
    QString spo2Label;
    QString labelNames;

    struct State {
        bool editing = false;  // selection marks shown
        bool selected = false;
        bool swiped = false;   // moved aside, showing "Delete"
        bool hovered = false;
        // The list's widest date: every row's date takes the one size at
        // which that fits, so the dates line up.
        QString widestDate;
    };
    // The date of these that is the widest in the row's date type.
    static QString widestOf(const std::vector<QString>& dates);
    // A text as it is drawn: whole, in a box its font's metrics fit.
    struct TextBox {
        QString text;
        QFont font;
        QRect box;
    };
    // Where the texts of the row go within `rect`. The values take the
    // width their text needs; the date and the label names share what is
    // left, the date in a smaller type rather than cut where it must.
    struct Layout {
        TextBox date;
        TextBox labelNames; // empty text when the record has no labels
        TextBox heartrate;
        TextBox spo2;
    };
    Layout layout(const QRect& rect, const State& state) const;
    void paint(QPainter& painter, const QRect& rect, const State& state) const;
    // Where the "Delete" action of a swiped row sits within the row.
    static QRect swipeActionRect(const QRect& rect);
};

} // namespace lumitra
