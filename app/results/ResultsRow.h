#pragma once

#include "platform/ui/Palette.h"

#include "history/ResultGrade.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace lumitra::history {
struct HistoryRowTexts;
} // namespace lumitra::history

namespace lumitra::app {


// One row of the results list (row kind "cell", 50 points high): the
// record's date, heart rate, SpO2, and under the date its label names, the
// first line of its note and its grade. It only shows them.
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
    QString noteLine;   // the note's first line; empty for none
    QString gradeLabel; // "Quality: good"; empty for a record stored before results were graded

    // The words of a grade as the list shows them; empty for none.
    static QString gradeText(std::optional<history::ResultGrade> grade);

    struct State {
        bool editing = false;  // selection marks shown
        bool selected = false;
        bool swiped = false;   // moved aside, showing "Delete"
        bool hovered = false;
        // The list's widest date: every row's date takes the one size at
        // which that fits, so the dates line up.
        QString widestDate;
        bool focused = false; // the keyboard's current row, framed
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
        TextBox labelNames; // the label names, the note and the grade; empty text when the record has none
        TextBox heartrate;
        TextBox spo2;
    };
    Layout layout(const QRect& rect, const State& state) const;
    void paint(QPainter& painter, const QRect& rect, const State& state, const platform::ui::Palette& palette) const;
    // Where the "Delete" action of a swiped row sits within the row.
    static QRect swipeActionRect(const QRect& rect);
};

} // namespace lumitra::app
