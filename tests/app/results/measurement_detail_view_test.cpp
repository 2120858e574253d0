// The detail of one measurement, opened from the results list.
#include "testing/DetailRecords.h"
#include "testing/qt/ResultsTestSupport.h"

#include "app/results/DetailPlotView.h"
#include "app/results/MeasurementDetailView.h"
#include "app/results/MeasurementNoteEditor.h"
#include "app/results/ResultsLabelsView.h"
#include "app/results/ResultsRow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>

namespace lumitra::app {
namespace {

using namespace testing;

// The list gets its mouse events in the viewport, and visualRect answers in viewport coordinates,
// so a click aimed with rowCentre has to be sent here and not to the list widget.
QWidget* listViewport(ResultsFixture& f) { return f.e().resultsTableView->viewport(); }
QPoint rowCentre(ResultsFixture& f, int row)
{
    return f.e().resultsTableView->visualRect(f.e().resultsTableView->model()->index(row, 0)).center();
}
const MeasurementDetailView::Elements& detail(ResultsFixture& f) { return f.e().detailView->elements(); }

// Newest first in the list: a graded measurement at 30 frames a second, one
// at 15, and one an older version stored.
std::vector<history::MeasurementRecord> detailedHistory()
{
    // The measurement and its variability carry different grades, Fair and Good. A detail that
    // mixed the two up would show the wrong word in either the grade line or the variability line.
    auto graded = steadyPulseDetail();
    graded.variabilityGrade = history::ResultGrade::Good;
    graded.gradeConcerns = {"weak-pulse"};
    history::MeasurementRecord newest = withDetail(record(72, 97, daysBefore(0.1), {0}), graded);
    newest.grade = history::ResultGrade::Fair;
    auto slow = steadyPulseDetail(15.0);
    // Without these two figures the variability line has to give a reason instead of numbers; at
    // 15 frames a second that reason is the frame rate.
    slow.sdnn.reset();
    slow.rmssd.reset();
    // Records are stored oldest first and the list turns them round: row 0 is the last entry here
    // (stored[2]), row 1 the one at 15 frames, row 2 the one without detail.
    return {record(61, 95, daysBefore(3)), withDetail(record(116, 98, daysBefore(2)), slow), newest};
}

TEST(MeasurementDetailTest, AClickOpensTheRecordsDetailWithItsTextsAndPlots)
{
    ResultsFixture f(detailedHistory());
    QTest::mouseClick(listViewport(f), Qt::LeftButton, {}, rowCentre(f, 0));
    settle(f.screen.get());
    ASSERT_TRUE(f.screen->isDetailOpen());
    EXPECT_FALSE(f.screen->isLabelPopupOpen());
    const auto& e = detail(f);
    EXPECT_TRUE(f.e().detailView->isVisible());
    EXPECT_EQ(e.labelValues->text(), QStringLiteral("72 bpm    SpO2 97%"));
    // The fixed present is 15:30 on 20 March 2024, and 0.1 day is 2 h 24 min, which gives 13:06.
    // The character before PM is a narrow no-break space (U+202F), so an ordinary space would not
    // match.
    EXPECT_EQ(e.labelDate->text(), QString::fromUtf8("Mar 20, 2024, 1:06\u202FPM"));
    EXPECT_EQ(e.labelGrade->text(), QStringLiteral("Grade: fair: a weak pulse against the light"));
    EXPECT_EQ(e.labelLabels->text(), QStringLiteral("Resting"));
    // The figures agree with each other: 60000 / 72 bpm is 833 ms a beat, and 16 s have room for
    // 19 such intervals.
    EXPECT_EQ(e.labelPulse->text(), QStringLiteral("Pulse of the last 16 s, 19 beats, 833 ms apart"));
    EXPECT_EQ(e.labelRates->text(), QStringLiteral("Heart rate over time: 72 to 75 bpm"));
    EXPECT_EQ(e.labelVariability->text(),
              QStringLiteral("Heart rate variability: SDNN 42 ms, RMSSD 31 ms, from 24 clean beat intervals, graded good"));
    EXPECT_FALSE(e.labelNoDetail->isVisible());
    // Every stored point and beat is drawn, within the plot.
    EXPECT_EQ(e.pulsePlot->points().size(), 128u);
    // One mark for each of the 19 beats the pulse line counts.
    EXPECT_EQ(e.pulsePlot->marks().size(), 19u);
    EXPECT_EQ(e.ratePlot->points().size(), 10u);
    // Points are fractions of the plot's width and height, so both coordinates must lie between 0
    // and 1 whatever size the plot has.
    for (const auto* plot : {e.pulsePlot, e.ratePlot})
        for (const auto& point : plot->points()) {
            EXPECT_GE(point.x, 0.0);
            EXPECT_LE(point.x, 1.0);
            EXPECT_GE(point.y, 0.0);
            EXPECT_LE(point.y, 1.0);
        }
}

TEST(MeasurementDetailTest, WhatARecordLacksIsSaidNotDrawn)
{
    ResultsFixture f(detailedHistory());
    const auto& e = detail(f);
    f.screen->openDetail(1);
    EXPECT_EQ(e.labelValues->text(), QStringLiteral("116 bpm    SpO2 98%"));
    EXPECT_FALSE(e.labelGrade->isVisible());
    // The reason names the record's own rate, 15, beside the limit of 25. The pulse plot stays
    // visible, because a low rate rules out only the variability figures.
    EXPECT_EQ(e.labelVariability->text(),
              QStringLiteral("Heart rate variability: not shown: the frames came 15 a second, and beat-to-beat timing "
                             "needs at least 25"));
    EXPECT_TRUE(e.pulsePlot->isVisible());

    // Row 2 is opened straight over row 1, without Back between them. The pulse plot was visible a
    // moment ago, so opening a record has to hide what the new one lacks as well as show what it
    // has.
    f.screen->openDetail(2);
    EXPECT_EQ(e.labelValues->text(), QStringLiteral("61 bpm    SpO2 95%"));
    EXPECT_TRUE(e.labelNoDetail->isVisible());
    // The element type is spelled out because plots and labels are different classes, and a bare
    // braced list of them would not deduce a common pointer type.
    for (QWidget* hidden : std::initializer_list<QWidget*>{e.pulsePlot, e.ratePlot, e.labelPulse, e.labelRates,
                                                           e.labelVariability, e.labelGrade})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
}

TEST(MeasurementDetailTest, BackEscapeOrTheMouseBackButtonReturnToTheRowItCameFrom)
{
    ResultsFixture f(detailedHistory());
    // The three ways run one after another on the same screen, so each must also leave the list in
    // a state from which the next round can open the detail again.
    const struct {
        const char* name;
        std::function<void()> back;
    } ways[] = {
        {"Back", [&] { QTest::mouseClick(detail(f).buttonBack, Qt::LeftButton); }},
        {"Escape", [&] { QTest::keyClick(f.e().detailView, Qt::Key_Escape); }},
        {"mouse back", [&] { QTest::mouseClick(f.e().detailView, Qt::BackButton); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QListView* list = f.e().resultsTableView;
        list->setFocus();
        // Return opens the current row, so the row is made current first. Coming back must restore
        // both this row and the keyboard focus; otherwise the arrow keys would go on from
        // somewhere else.
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_EQ(f.screen->detailRow(), 1);
        way.back();
        EXPECT_FALSE(f.screen->isDetailOpen());
        EXPECT_FALSE(f.e().detailView->isVisible());
        EXPECT_EQ(list->currentIndex().row(), 1);
        EXPECT_TRUE(list->hasFocus());
    }
    // Nothing opens from edit mode, where a click selects.
    f.screen->setEditing(true);
    f.screen->openDetail(0);
    EXPECT_FALSE(f.screen->isDetailOpen());
}

TEST(MeasurementDetailTest, TheRowMenuOpensItAndItsLabelsOpenTheSheetForItsRecord)
{
    ResultsFixture f(detailedHistory());
    QMenu* menu = f.screen->showRowMenu(2, QPoint(10, 10));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().front()->text(), QStringLiteral("Details"));
    // The action is triggered directly, which leaves the menu itself open; hence the explicit
    // close before the detail is used.
    menu->actions().front()->trigger();
    menu->close();
    ASSERT_EQ(f.screen->detailRow(), 2);
    QTest::mouseClick(detail(f).buttonLabels, Qt::LeftButton);
    ASSERT_TRUE(f.screen->isLabelPopupOpen());
    // No list row was clicked on this path, so the sheet must have taken row 2 from the open
    // detail. With a stale or empty selection a label would go to the wrong record.
    EXPECT_EQ(f.screen->resultsCurrentSelectedRow(), 2);
}

const MeasurementNoteEditor::Elements& noteFields(ResultsFixture& f) { return detail(f).noteEditor->elements(); }

// Replaces a field's text through key events: Ctrl+A selects what is there and the first typed
// character overwrites it. It takes any QWidget, so it serves the one-line label field and the
// multi-line note alike.
void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

TEST(MeasurementDetailTest, ANoteAndOwnLabelsAreSavedAndShownInTheListAndTheDetail)
{
    ResultsFixture f(detailedHistory());
    f.screen->openDetail(0);
    const auto& fields = noteFields(f);
    EXPECT_TRUE(fields.note->toPlainText().isEmpty());
    EXPECT_FALSE(fields.save->isEnabled()) << "nothing to save yet";
    // The outer blanks must be trimmed and the inner line break kept. The trailing comma in the
    // labels below must not produce an empty third label.
    fields.note->setPlainText(QStringLiteral("  after tea\nwindy  "));
    typeInto(fields.labels, QStringLiteral("hike, after coffee,"));
    ASSERT_TRUE(fields.save->isEnabled());
    QTest::keyClick(fields.labels, Qt::Key_Return);

    auto stored = f.stored();
    ASSERT_EQ(stored.size(), 3u);
    // Row 0 in the list is stored[2], the newest of three records kept oldest first.
    EXPECT_EQ(stored[2].note, "after tea\nwindy");
    EXPECT_EQ(stored[2].customLabels, (std::vector<std::string>{"hike", "after coffee"}));
    EXPECT_EQ(stored[2].grade, history::ResultGrade::Fair) << "the rest of the record stays";
    EXPECT_TRUE(stored[2].detail);
    EXPECT_EQ(detail(f).labelLabels->text(), QStringLiteral("Resting, hike, after coffee"));
    EXPECT_EQ(fields.note->toPlainText(), QStringLiteral("after tea\nwindy")) << "shown as stored";
    // After saving, the fields equal the stored record again, so there is nothing left to save and
    // the button goes back to disabled.
    EXPECT_FALSE(fields.save->isEnabled());
    EXPECT_EQ(f.screen->rowAt(0).labelNames, QStringLiteral("Resting, hike, after coffee"));
    EXPECT_EQ(f.screen->rowAt(0).noteLine, QStringLiteral("after tea"));

    // A note being typed stays while a label is set from the sheet, and Back saves it.
    typeInto(fields.note, QStringLiteral("typed on"));
    QTest::mouseClick(detail(f).buttonLabels, Qt::LeftButton);
    ASSERT_TRUE(f.screen->isLabelPopupOpen());
    // The tap writes flag 1 to the record while the editor still holds unsaved text. Refreshing
    // the detail afterwards must not reload the note field from the store.
    f.screen->tapLabelRow(1);
    f.screen->clickCloseResultsLabelsView();
    EXPECT_EQ(fields.note->toPlainText(), QStringLiteral("typed on"));
    QTest::mouseClick(detail(f).buttonBack, Qt::LeftButton);
    EXPECT_FALSE(f.screen->isDetailOpen());
    // The earlier copy does not follow the store, so it is read again before the checks.
    stored = f.stored();
    EXPECT_EQ(stored[2].note, "typed on");
    EXPECT_TRUE(stored[2].hasLabel(1));
    EXPECT_EQ(stored[2].customLabels, (std::vector<std::string>{"hike", "after coffee"}));

    // Another record's detail shows its own (none).
    f.screen->openDetail(1);
    EXPECT_TRUE(fields.note->toPlainText().isEmpty());
    EXPECT_TRUE(fields.labels->text().isEmpty());
}

TEST(MeasurementDetailTest, ANoteOrLabelThatCannotBeStoredIsNamedAndKeepsTheDetailOpen)
{
    // Each case breaks one rule and expects part of the message. Labels are compared without
    // regard to case, so "hike, Hike" is a repeat and the second spelling is named. The lengths
    // are one past their limits: 41 against 40, 2001 against 2000. An empty string leaves that
    // field untouched.
    const struct {
        const char* name;
        QString note;
        QString labels;
        const char* problem;
    } cases[] = {
        {"a flag's name", {}, QStringLiteral("hike, Resting"), "\u201CResting\u201D is one of the labels"},
        {"twice", {}, QStringLiteral("hike, Hike"), "\u201CHike\u201D is given twice"},
        {"too long a label", {}, QString(41, QLatin1Char('x')), "is longer than 40 characters"},
        {"too long a note", QString(2001, QLatin1Char('n')), {}, "The note is longer than 2000 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsFixture f(detailedHistory());
        // The whole history is compared afterwards, so a partly applied edit, such as "hike"
        // stored without "Resting", would fail too.
        const auto before = f.stored();
        f.screen->openDetail(0);
        const auto& fields = noteFields(f);
        if (!c.note.isEmpty())
            fields.note->setPlainText(c.note);
        if (!c.labels.isEmpty())
            typeInto(fields.labels, c.labels);
        QTest::mouseClick(fields.save, Qt::LeftButton);
        EXPECT_TRUE(fields.problem->isVisible());
        EXPECT_TRUE(fields.problem->text().contains(QString::fromUtf8(c.problem))) << fields.problem->text().toStdString();
        EXPECT_EQ(f.stored(), before);
        // Escape closes a detail with untouched fields; here it must stay open, because the typed
        // text can be neither stored nor dropped unasked.
        QTest::keyClick(f.e().detailView, Qt::Key_Escape);
        EXPECT_TRUE(f.screen->isDetailOpen()) << "leaving would lose what was typed";
        EXPECT_EQ(f.stored(), before);
    }
}

} // namespace
} // namespace lumitra::app
