#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace lumitra {

struct HistoryRowTexts;

// One row of the results list (row kind "cell", 50 points high): the
// record's date, heart rate, SpO2 and label names. It only shows them.
class ResultsRow {
public:
    static constexpr int kHeight = 50;
    // How far a swipe moves the row aside for its "Delete" action.
    static constexpr int kSwipeActionWidth = 80;

    ResultsRow() = default;
    explicit ResultsRow(const HistoryRowTexts& texts);

    QString dateLabel;
    QString heartrateLabel;
    QString spo2Label;
    QString labelNames;

    struct State {
        bool editing = false;  // selection marks shown
        bool selected = false;
        bool swiped = false;   // moved aside, showing "Delete"
        bool hovered = false;
    };
    void paint(QPainter& painter, const QRect& rect, const State& state) const;
    // Where the "Delete" action of a swiped row sits within the row.
    static QRect swipeActionRect(const QRect& rect);
};

} // namespace lumitra
