// The detail of one measurement, opened from the results list.
#include "testing/DetailRecords.h"
#include "testing/qt/ResultsTestSupport.h"

#include "app/results/DetailPlotView.h"
#include "app/results/MeasurementDetailView.h"

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>

namespace lumitra::app {
namespace {

using namespace testing;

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
    auto graded = steadyPulseDetail();
    graded.variabilityGrade = history::ResultGrade::Good;
    graded.gradeConcerns = {"weak-pulse"};
    history::MeasurementRecord newest = withDetail(record(72, 97, daysBefore(0.1), {0}), graded);
    newest.grade = history::ResultGrade::Fair;
    auto slow = steadyPulseDetail(15.0);
    slow.sdnn.reset();
    slow.rmssd.reset();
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
    EXPECT_EQ(e.labelDate->text(), QString::fromUtf8("Mar 20, 2024, 1:06\u202FPM"));
    EXPECT_EQ(e.labelGrade->text(), QStringLiteral("Grade: fair: a weak pulse against the light"));
    EXPECT_EQ(e.labelLabels->text(), QStringLiteral("Resting"));
    EXPECT_EQ(e.labelPulse->text(), QStringLiteral("Pulse of the last 16 s, 19 beats, 833 ms apart"));
    EXPECT_EQ(e.labelRates->text(), QStringLiteral("Heart rate over time: 72 to 75 bpm"));
    EXPECT_EQ(e.labelVariability->text(),
              QStringLiteral("Heart rate variability: SDNN 42 ms, RMSSD 31 ms, from 24 clean beat intervals, graded good"));
    EXPECT_FALSE(e.labelNoDetail->isVisible());
    // Every stored point and beat is drawn, within the plot.
    EXPECT_EQ(e.pulsePlot->points().size(), 128u);
    EXPECT_EQ(e.pulsePlot->marks().size(), 19u);
    EXPECT_EQ(e.ratePlot->points().size(), 10u);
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
    EXPECT_EQ(e.labelVariability->text(),
              QStringLiteral("Heart rate variability: not shown: the frames came 15 a second, and beat-to-beat timing "
                             "needs at least 25"));
    EXPECT_TRUE(e.pulsePlot->isVisible());

    f.screen->openDetail(2);
    EXPECT_EQ(e.labelValues->text(), QStringLiteral("61 bpm    SpO2 95%"));
    EXPECT_TRUE(e.labelNoDetail->isVisible());
    for (QWidget* hidden : std::initializer_list<QWidget*>{e.pulsePlot, e.ratePlot, e.labelPulse, e.labelRates,
                                                           e.labelVariability, e.labelGrade})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
}

TEST(MeasurementDetailTest, BackEscapeOrTheMouseBackButtonReturnToTheRowItCameFrom)
{
    ResultsFixture f(detailedHistory());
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
    menu->actions().front()->trigger();
    menu->close();
    ASSERT_EQ(f.screen->detailRow(), 2);
    QTest::mouseClick(detail(f).buttonLabels, Qt::LeftButton);
    ASSERT_TRUE(f.screen->isLabelPopupOpen());
    EXPECT_EQ(f.screen->resultsCurrentSelectedRow(), 2);
}

} // namespace
} // namespace lumitra::app
