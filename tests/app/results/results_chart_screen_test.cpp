/*
 * Checks the charts screen by giving it a history through ChartsFixture, working the period
 * segments and the label sheet, and reading back what the heart rate and SpO2 charts hold. The
 * present is fixed, so dates, axis spans and captions can be stated exactly. Records pass through
 * the label and period filters, then become one mean per day, leaving out zero readings; most
 * checks look at those points, at the captions or at the axis ranges. The helpers turn chart state
 * into plain lists for comparison. Choices made in the sheet are checked after settle, once it has
 * closed.
 */
#include "platform/ui/qt/QtPalette.h"
#include "testing/qt/ResultsTestSupport.h"

#include "platform/ui/qt/ActionSheet.h"
#include "platform/ui/qt/LineChartView.h"
#include "platform/ui/qt/SegmentedControl.h"
#include "testing/LogCapture.h"

#include <QLabel>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace lumitra::app {
namespace {

using namespace testing;
using Axis = platform::ui::LineChartDataSet::AxisDependency;

// Reads the first data set, the one set these charts carry. A chart without a data object or
// without a set gives an empty list, so a test can check the size without touching a missing set.
std::vector<QPointF> pointsOf(const platform::ui::LineChartView* chart)
{
    return chart->data() && !chart->data()->empty() ? chart->data()->front().entries : std::vector<QPointF>{};
}

// Keeps the chart's caption order, which the tests compare as a whole or through its first and
// last entry.
std::vector<QString> captionTexts(const std::vector<platform::ui::LineChartView::Caption>& captions)
{
    std::vector<QString> texts;
    for (const auto& caption : captions)
        texts.push_back(caption.text);
    return texts;
}

// One history with the axis ranges it should lead to. The defaults are the usual ranges, so a case
// names a range only where its data force a wider one. The name becomes part of the test's name
// and must therefore hold no spaces or punctuation.
struct ChartHistory {
    const char* name;
    std::vector<history::MeasurementRecord> records;
    std::pair<double, double> heartrateRange{50, 150};
    std::pair<double, double> spo2Range{90, 100};
};

class ChartRangeTest : public ::testing::TestWithParam<ChartHistory> {};

// The usual ranges while the data lie inside them, else ranges widened in
// whole steps until they hold the data.
TEST_P(ChartRangeTest, OpensOnTheWeekForAnyLabelWithRangesThatHoldTheData)
{
    // Capturing starts before the fixture exists, so a line logged while the screen is being set
    // up is counted as well.
    LogCapture log(platform::foundation::LogLevel::Debug);
    ChartsFixture f(GetParam().records);
    EXPECT_EQ(log->count("hertil"), 1u);
    EXPECT_EQ(f.screen->selectedPeriod(), 0);
    // -1 stands for no label filter; 0 and up are label numbers.
    EXPECT_EQ(f.screen->selectedLabel(), -1);
    EXPECT_EQ(f.e().segmentPeriod->selectedSegmentIndex(), 0);
    EXPECT_EQ(f.e().buttonLabels->text(), QStringLiteral("Choose Label"));
    // Both axes must carry the same range, although the line is tied to the right one.
    for (Axis axis : {Axis::Left, Axis::Right}) {
        EXPECT_EQ(f.e().chartHeartrate->yRange(axis), GetParam().heartrateRange);
        EXPECT_EQ(f.e().chartSpo2->yRange(axis), GetParam().spo2Range);
    }
    // Each chart always gets a data object with its one set.
    ASSERT_TRUE(f.e().chartHeartrate->data());
    // This holds for the empty history too: the set is there but has no points, which is different
    // from having no set.
    EXPECT_EQ(f.e().chartHeartrate->data()->size(), 1u);
    EXPECT_EQ(f.e().chartSpo2->data()->size(), 1u);
}

// Heart rate widens in tens: 48 moves the lower end from 50 to 40, 30 moves it to 20, and 220
// moves the upper end to 230. SpO2 widens in ones, so 60 gives 59, while its upper end stays at
// 100 even with a reading of 101. The lambda at the end supplies the test names.
INSTANTIATE_TEST_SUITE_P(
    Histories, ChartRangeTest,
    ::testing::Values(ChartHistory{"Empty", {}},
                      ChartHistory{"InsideBothRanges", {record(72, 97, daysBefore(1)), record(75, 98, daysBefore(0))}},
                      ChartHistory{"AnAthleteAtRest",
                                   {record(48, 97, daysBefore(1)), record(52, 98, daysBefore(0))},
                                   {40, 150}},
                      ChartHistory{"FarOutsideBothRanges",
                                   {record(220, 60, daysBefore(2)), record(30, 101, daysBefore(0))},
                                   {20, 230},
                                   {59, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartResultsTest, WithoutDataEachChartShowsItsText)
{
    ChartsFixture f({record(72, 97, daysBefore(20))}); // outside the week
    EXPECT_TRUE(f.e().chartHeartrate->isShowingNoData());
    EXPECT_EQ(f.e().chartHeartrate->noDataText, QStringLiteral("Not enough heartrate data"));
    EXPECT_TRUE(f.e().chartSpo2->isShowingNoData());
    EXPECT_EQ(f.e().chartSpo2->noDataText, QStringLiteral("Not enough SpO2 data"));
    // Twenty days back is outside the week but inside the month, so the same record that was
    // missing turns up after this click.
    f.e().segmentPeriod->segment(1)->click();
    EXPECT_EQ(f.screen->selectedPeriod(), 1);
    EXPECT_FALSE(f.e().chartHeartrate->isShowingNoData());
}

TEST(ChartResultsTest, TheLabelSheetFiltersAndNoneShowsEverything)
{
    // Label 6 is "Sleep (After)", carried by the records of 60 and 80 bpm. The latter also has
    // label 0, which shows that one matching label is enough; the record with label 5 must not
    // slip in as the other half of the sleep pair.
    ChartsFixture f({record(60, 95, daysBefore(3), {6}), record(70, 96, daysBefore(2), {5}),
                     record(80, 97, daysBefore(1), {6, 0}), record(90, 98, daysBefore(0))});
    // Opens the sheet, picks an action by its title and waits for the sheet to go. A failed ASSERT
    // leaves the lambda only, so the test goes on to its next check.
    const auto chooseFromSheet = [&](const char* title) {
        f.screen->tapButtonLabels();
        platform::ui::ActionSheet* sheet = f.screen->labelSheet();
        ASSERT_NE(sheet, nullptr);
        clickAction(*sheet, title);
        settle(f.screen.get());
        EXPECT_EQ(f.screen->labelSheet(), nullptr) << "the sheet closes";
    };

    f.screen->tapButtonLabels();
    platform::ui::ActionSheet* sheet = f.screen->labelSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("Choose label"));
    EXPECT_EQ(sheet->tint(), platform::ui::qColour(testing::runPalette().brandText));
    std::vector<QString> titles;
    for (const auto& action : sheet->actions()) {
        titles.push_back(action.title);
        EXPECT_NE(action.style, platform::ui::ActionSheet::Style::Cancel);
    }
    EXPECT_EQ(titles, (std::vector<QString>{"Resting", "Active", "Working", "Training (Before)", "Training (After)",
                                             "Sleep (Before)", "Sleep (After)", "None"}));
    // The labels take positions 0 to 6, so position 7 is "None". Choosing it closes this first
    // sheet without setting a filter.
    sheet->choose(7);
    settle(f.screen.get());

    chooseFromSheet("Sleep (After)");
    EXPECT_EQ(f.screen->selectedLabel(), 6);
    EXPECT_EQ(heartratesOf(f.screen->data()), (std::vector<double>{60, 80}));
    // The two matching records lie on different days, so they stay two points and are not merged
    // into one mean.
    EXPECT_EQ(pointsOf(f.e().chartHeartrate).size(), 2u);
    EXPECT_EQ(f.screen->buttonLabelsTitle(), QStringLiteral("Sleep (After)"));
    EXPECT_EQ(f.screen->buttonLabelsHighlightedTitle(), QStringLiteral("Sleep (After)"));

    chooseFromSheet("None");
    EXPECT_EQ(f.screen->selectedLabel(), -1);
    EXPECT_EQ(heartratesOf(f.screen->data()), (std::vector<double>{60, 70, 80, 90}));
    EXPECT_EQ(pointsOf(f.e().chartSpo2).size(), 4u);
    EXPECT_EQ(f.e().buttonLabels->text(), QStringLiteral("Choose Label"));
    // Without a filter the resting and the pressed title differ in one capital, "Choose Label" and
    // "Choose label"; with a label chosen both show its name.
    EXPECT_EQ(f.screen->buttonLabelsHighlightedTitle(), QStringLiteral("Choose label"));
    // Puts the button in its pressed state without a release, which would open the sheet. This way
    // the pressed title can be read from the widget itself.
    f.e().buttonLabels->setDown(true);
    emit f.e().buttonLabels->pressed();
    EXPECT_EQ(f.e().buttonLabels->text(), QStringLiteral("Choose label"));
}

// The sheet has no cancel action; Escape still closes it, choosing nothing.
TEST(ChartResultsTest, EscapeClosesTheLabelSheetAndKeepsTheFilter)
{
    ChartsFixture f({record(60, 95, daysBefore(1), {2}), record(90, 98, daysBefore(0))});
    f.screen->tapButtonLabels();
    f.screen->labelSheet()->choose(2);
    settle(f.screen.get());
    // Opened again while label 2 filters. Escape has to keep that filter; falling back to -1 would
    // bring the 90 bpm record in again.
    f.screen->tapButtonLabels();
    platform::ui::ActionSheet* sheet = f.screen->labelSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_FALSE(sheet->buttons().empty());
    // The key goes to a button inside the sheet, so Escape must work with the focus on a child and
    // not just on the sheet itself.
    QTest::keyClick(sheet->buttons().front(), Qt::Key_Escape);
    settle(f.screen.get());
    EXPECT_EQ(f.screen->labelSheet(), nullptr);
    EXPECT_EQ(f.screen->selectedLabel(), 2);
    EXPECT_EQ(heartratesOf(f.screen->data()), (std::vector<double>{60}));
}

// The x axis spans the chosen period, however few of its days have data,
// and its captions' unit follows that span.
TEST(ChartResultsTest, TheXAxisSpansTheWholePeriod)
{
    constexpr double kDay = 86400;
    // The x axis counts in seconds since 1970, so the expected limits are worked out in the same
    // unit.
    const double now = platform::foundation::secondsSince1970(kNow);
    // The days are the distance from the first to the last day: a week of 7 days spans 6, and the
    // next two periods span 29 and 89. The caption step is a sixth of the span in each case: 6 / 6
    // is one day, 29 / 6 about 4.8 days.
    struct Case {
        int segment;
        double days;
        double granularity;
    };
    for (const auto& [segment, days, granularity] :
         {Case{0, 6, kDay}, Case{1, 29, 29 * kDay / 6}, Case{2, 89, 89 * kDay / 6}}) {
        ChartsFixture f({record(70, 97, daysBefore(2)), record(72, 98, daysBefore(1))});
        f.e().segmentPeriod->segment(segment)->click();
        for (const platform::ui::LineChartView* chart : {f.e().chartHeartrate, f.e().chartSpo2}) {
            const auto [from, to] = chart->xRange();
            // With room for the circles of the first and the last day.
            EXPECT_LT(from, now - days * kDay) << segment;
            // The margin at each end must exist but stay below a twentieth of the span: for the
            // week that is 6 / 20 = 0.3 day, for the longest case here about 4.5 days.
            EXPECT_GT(from, now - days * kDay - kDay * days / 20) << segment;
            EXPECT_GT(to, now) << segment;
            EXPECT_LT(to, now + kDay * days / 20) << segment;
            EXPECT_DOUBLE_EQ(chart->xAxis().granularity, granularity) << segment;
        }
    }
}

// Days without data break the line: the points on either side stay apart.
TEST(ChartResultsTest, DaysWithoutDataAreNotBridged)
{
    // The days 4 and 3 back are missing, so the line falls into two pieces: the days 6 and 5 back,
    // then the days 2, 1 and 0 back.
    ChartsFixture f({record(60, 95, daysBefore(6)), record(62, 96, daysBefore(5)), record(70, 97, daysBefore(2)),
                     record(72, 97, daysBefore(1)), record(74, 98, daysBefore(0))});
    for (const platform::ui::LineChartView* chart : {f.e().chartHeartrate, f.e().chartSpo2}) {
        const auto lines = chart->linesOf(0);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].size(), 2u);
        EXPECT_EQ(lines[1].size(), 3u);
    }
}

// Thirteen months of history cross the turn of a year: the captions say which.
TEST(ChartResultsTest, AnAxisAcrossTheTurnOfAYearNamesTheYears)
{
    // From 20 March 2024, 400 days back is mid-February 2023 and 100 days back is December 2023,
    // so the axis starts well inside the earlier year.
    ChartsFixture f({record(60, 95, daysBefore(400)), record(62, 96, daysBefore(100)), record(70, 97, daysBefore(0))});
    f.e().segmentPeriod->segment(3)->click();
    const auto captions = captionTexts(f.e().chartHeartrate->xCaptions());
    // At least three captions are required, so the loop and the looks at the first and last one
    // have something to check.
    ASSERT_GE(captions.size(), 3u);
    for (const QString& caption : captions)
        EXPECT_TRUE(caption.endsWith(QStringLiteral(" 2023")) || caption.endsWith(QStringLiteral(" 2024")))
            << caption.toStdString();
    EXPECT_TRUE(captions.front().endsWith(QStringLiteral("2023")));
    EXPECT_TRUE(captions.back().endsWith(QStringLiteral("2024")));
    // Inside one year the captions stay short.
    f.e().segmentPeriod->segment(0)->click();
    EXPECT_EQ(captionTexts(f.e().chartHeartrate->xCaptions()).back(), QStringLiteral("20 Mar"));
}

// The pointer over a day's point (or a click on it) names its date and
// value; each chart says the period's mean, lowest and highest value.
TEST(ChartResultsTest, APointNamesItsDayAndValueAndThePeriodItsFigures)
{
    // The first two records are an hour apart on 19 March and share one point at (60 + 80) / 2 =
    // 70. The third is alone on 16 March, which makes two points in all.
    ChartsFixture f({record(60, 96, daysBefore(1)), record(80, 98, daysBefore(1) + std::chrono::hours(1)),
                     record(48, 93, daysBefore(4))});
    const platform::ui::LineChartView* chart = f.e().chartHeartrate;
    const auto points = pointsOf(chart);
    ASSERT_EQ(points.size(), 2u);
    // Points come in order of time, so points[1] is 19 March. Its pixel position is asked for on
    // the right axis, the one the set is tied to.
    const QPointF over = chart->pointFor(points[1], Axis::Right);
    EXPECT_EQ(chart->descriptionAt(over + QPointF(3, -2)), QStringLiteral("Tue 19 Mar 2024: 70 bpm (the day's mean)"));
    EXPECT_TRUE(chart->descriptionAt(over + QPointF(0, 60)).isEmpty()) << "nothing is near";
    // The pointer resting there shows it.
    f.screen->show();
    // The tooltip can appear only over a visible chart, so the screen is shown and settled before
    // the pointer moves, and settled again before the tooltip is read.
    settle(f.screen.get());
    QTest::mouseMove(chart->viewport(), (over + QPointF(2, 1)).toPoint());
    settle(f.screen.get());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Tue 19 Mar 2024: 70 bpm (the day's mean)"));
    // The figures come from the single readings, not from the daily means: (60 + 80 + 48) / 3
    // rounds to 63, whereas the means 70 and 48 would give 59 and a highest value of 70.
    EXPECT_EQ(f.e().labelHeartrateFigures->text(), QStringLiteral("Mean 63 \u00b7 lowest 48 \u00b7 highest 80 bpm"));
    EXPECT_EQ(f.e().labelSpo2Figures->text(), QStringLiteral("Mean 96 \u00b7 lowest 93 \u00b7 highest 98%"));
}

TEST(ChartResultsTest, DrawsDailyMeansWithDateAndNumberCaptions)
{
    // A zero is a missing reading and must not pull a mean down. Heart rate keeps two days, 70
    // from 60 and 80, then 75; SpO2 also keeps two days but loses the last one.
    ChartsFixture f({record(60, 96, daysBefore(2)), record(80, 98, daysBefore(2) + std::chrono::hours(1)),
                     record(0, 97, daysBefore(1)), record(75, 0, daysBefore(0))});
    const auto hr = pointsOf(f.e().chartHeartrate);
    ASSERT_EQ(hr.size(), 2u);
    EXPECT_DOUBLE_EQ(hr[0].y(), 70);
    EXPECT_DOUBLE_EQ(hr[1].y(), 75);
    EXPECT_EQ(pointsOf(f.e().chartSpo2).size(), 2u);

    const platform::ui::LineChartDataSet& set = f.e().chartHeartrate->data()->front();
    EXPECT_EQ(set.label, QStringLiteral("Heart rate in bpm, the mean of each day"));
    EXPECT_EQ(f.e().chartSpo2->data()->front().label, QStringLiteral("SpO2 in %, the mean of each day"));
    EXPECT_EQ(set.axisDependency, Axis::Right);

    // Numbers are drawn on the right axis alone. In the range 50 to 150 they fall on multiples of
    // 20, so neither end of the range has a caption of its own.
    EXPECT_EQ(captionTexts(f.e().chartHeartrate->yCaptions(Axis::Right)),
              (std::vector<QString>{"60", "80", "100", "120", "140"}));
    EXPECT_TRUE(f.e().chartHeartrate->yCaptions(Axis::Left).empty());
    EXPECT_EQ(captionTexts(f.e().chartSpo2->yCaptions(Axis::Right)),
              (std::vector<QString>{"90", "92", "94", "96", "98", "100"}));
}

TEST(ChartResultsTest, AWeekOfDailyPointsGetsADateCaptionEachDay)
{
    // Counts down from six days ago to today, so the records are built oldest first, in the order
    // a history is stored.
    std::vector<history::MeasurementRecord> week;
    for (int day = 6; day >= 0; --day)
        week.push_back(record(70 + day, 97, daysBefore(day)));
    ChartsFixture f(week);
    EXPECT_EQ(pointsOf(f.e().chartHeartrate).size(), 7u);
    EXPECT_EQ(captionTexts(f.e().chartHeartrate->xCaptions()),
              (std::vector<QString>{"14 Mar", "15 Mar", "16 Mar", "17 Mar", "18 Mar", "19 Mar", "20 Mar"}));
}

// A single day's point has its date caption under it, not half a day off.
TEST(ChartResultsTest, ASinglePointHasItsDateUnderIt)
{
    ChartsFixture f({record(60, 96, daysBefore(1))});
    const auto points = pointsOf(f.e().chartHeartrate);
    ASSERT_EQ(points.size(), 1u);
    const auto captions = f.e().chartHeartrate->xCaptions();
    // A caption's value is its place on the x axis in seconds. Within a quarter of a day, 21600 s
    // or 6 hours, counts as under the point; a caption set at midnight would be 8.5 hours away
    // from a 15:30 point and fail.
    const auto under = std::find_if(captions.begin(), captions.end(),
                                    [&](const auto& caption) { return std::fabs(caption.value - points[0].x()) < 86400 / 4; });
    ASSERT_NE(under, captions.end());
    EXPECT_EQ(under->text, QStringLiteral("19 Mar"));
}

// The edge dates ("14 Mar") and the value captions stay inside each chart,
// clear of its edges and of one another, whatever the window's size.
TEST(ChartResultsTest, EveryCaptionStaysInsideItsChartWithAMargin)
{
    // A full week gives the most crowded date axis, the single record below the sparsest one. Both
    // run in two colour schemes and two window sizes, eight screens in all.
    std::vector<history::MeasurementRecord> week;
    for (int day = 6; day >= 0; --day)
        week.push_back(record(70 + day, 90 + day, daysBefore(day)));
    const std::vector<std::vector<history::MeasurementRecord>> histories{week, {record(60, 96, daysBefore(0))}};
    for (const platform::ui::ColourScheme scheme : {platform::ui::ColourScheme::Light, platform::ui::ColourScheme::Dark})
        for (const QSize size : {QSize(375, 667), QSize(900, 1000)})
            for (const std::vector<history::MeasurementRecord>& history : histories) {
                ChartsFixture f(history, platform::ui::Palette::of(scheme));
                f.screen->resize(size);
                settle(f.screen.get());
                for (const platform::ui::LineChartView* chart : {f.e().chartHeartrate, f.e().chartSpo2}) {
                    // Captions must keep 4 pixels from the left and right edges and 2 from the top
                    // and bottom.
                    const QRectF inside = QRectF(chart->rect()).marginsRemoved(QMarginsF(4, 2, 4, 2));
                    // The chart's rectangle is mapped into the screen, so a chart pushed partly
                    // out of the small window is noticed even when its captions fit inside the
                    // chart.
                    const QRectF onScreen(chart->mapTo(f.screen.get(), QPoint(0, 0)), chart->size());
                    EXPECT_TRUE(QRectF(f.screen->rect()).contains(onScreen));
                    const auto boxes = chart->captionBoxes();
                    // Without a minimum number of boxes, a chart that drew no captions would pass
                    // the checks below.
                    ASSERT_GE(boxes.size(), 6u);
                    for (std::size_t i = 0; i < boxes.size(); ++i) {
                        EXPECT_TRUE(inside.contains(boxes[i])) << size.width() << ": " << boxes[i].x() << "+"
                                                               << boxes[i].width() << " of " << chart->width();
                        // Starting at i + 1 compares each pair once and never a box with itself.
                        for (std::size_t j = i + 1; j < boxes.size(); ++j)
                            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << size.width() << ": " << i << ", " << j << " " << boxes[i].x() << "+" << boxes[i].width() << " " << boxes[j].x() << "+" << boxes[j].width() << " y " << boxes[i].y() << "+" << boxes[i].height()<< " " << boxes[j].y();
                    }
                }
            }
}

TEST(ChartResultsTest, RedrawnOnEveryAppearance)
{
    ChartsFixture f({record(60, 96, daysBefore(1))});
    EXPECT_EQ(pointsOf(f.e().chartHeartrate).size(), 1u);
    f.e().segmentPeriod->segment(3)->click();
    // Written through a second HistoryStore on the same defaults, so the open screen hears nothing
    // of it until it is about to show again.
    history::HistoryStore(f.defaults()).append(measurementRecord(90, 99, daysBefore(0)));
    f.screen->aboutToShow(false);
    EXPECT_EQ(f.screen->selectedPeriod(), 3); // the choice stays
    // The second point proves that the store was read again on appearing; the period chosen before
    // is kept, so the screen does not start over at the week.
    EXPECT_EQ(pointsOf(f.e().chartHeartrate).size(), 2u);
    EXPECT_EQ(f.e().chartHeartrate->yRange(Axis::Right), std::make_pair(50.0, 150.0));
}

} // namespace
} // namespace lumitra::app
