#include "platform/ui/qt/QtPalette.h"
#include "testing/qt/ResultsTestSupport.h"

#include "platform/ui/qt/ActionSheet.h"
#include "platform/ui/qt/LineChartView.h"
#include "platform/ui/qt/SegmentedControl.h"
#include "testing/LogCapture.h"

#include <QPushButton>

namespace lumitra::app {
namespace {

using namespace testing;
using Axis = platform::ui::LineChartDataSet::AxisDependency;

std::vector<QPointF> pointsOf(const platform::ui::LineChartView* chart)
{
    return chart->data() && !chart->data()->empty() ? chart->data()->front().entries : std::vector<QPointF>{};
}

std::vector<QString> captionTexts(const std::vector<platform::ui::LineChartView::Caption>& captions)
{
    std::vector<QString> texts;
    for (const auto& caption : captions)
        texts.push_back(caption.text);
    return texts;
}

struct ChartHistory {
    const char* name;
    std::vector<history::MeasurementRecord> records;
};

class ChartRangeTest : public ::testing::TestWithParam<ChartHistory> {};

TEST_P(ChartRangeTest, OpensOnTheWeekForAnyLabelWithFixedRanges)
{
    LogCapture log(platform::foundation::LogLevel::Debug);
    ChartsFixture f(GetParam().records);
    EXPECT_EQ(log->count("hertil"), 1u);
    EXPECT_EQ(f.screen->selectedPeriod(), 0);
    EXPECT_EQ(f.screen->selectedLabel(), -1);
    EXPECT_EQ(f.e().segmentPeriod->selectedSegmentIndex(), 0);
    EXPECT_EQ(f.e().buttonLabels->text(), QStringLiteral("Choose Label"));
    for (Axis axis : {Axis::Left, Axis::Right}) {
        EXPECT_EQ(f.e().chartHeartrate->yRange(axis), std::make_pair(50.0, 150.0));
        EXPECT_EQ(f.e().chartSpo2->yRange(axis), std::make_pair(90.0, 100.0));
    }
    // Each chart always gets a data object with its one set.
    ASSERT_TRUE(f.e().chartHeartrate->data());
    EXPECT_EQ(f.e().chartHeartrate->data()->size(), 1u);
    EXPECT_EQ(f.e().chartSpo2->data()->size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, ChartRangeTest,
    ::testing::Values(ChartHistory{"Empty", {}},
                      ChartHistory{"InsideBothRanges", {record(72, 97, daysBefore(1)), record(75, 98, daysBefore(0))}},
                      ChartHistory{"FarOutsideBothRanges",
                                   {record(220, 60, daysBefore(2)), record(30, 101, daysBefore(0))}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartResultsTest, WithoutDataEachChartShowsItsText)
{
    ChartsFixture f({record(72, 97, daysBefore(20))}); // outside the week
    EXPECT_TRUE(f.e().chartHeartrate->isShowingNoData());
    EXPECT_EQ(f.e().chartHeartrate->noDataText, QStringLiteral("Not enough heartrate data"));
    EXPECT_TRUE(f.e().chartSpo2->isShowingNoData());
    EXPECT_EQ(f.e().chartSpo2->noDataText, QStringLiteral("Not enough SpO2 data"));
    f.e().segmentPeriod->segment(1)->click();
    EXPECT_EQ(f.screen->selectedPeriod(), 1);
    EXPECT_FALSE(f.e().chartHeartrate->isShowingNoData());
}

TEST(ChartResultsTest, TheLabelSheetFiltersAndNoneShowsEverything)
{
    ChartsFixture f({record(60, 95, daysBefore(3), {6}), record(70, 96, daysBefore(2), {5}),
                     record(80, 97, daysBefore(1), {6, 0}), record(90, 98, daysBefore(0))});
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
    EXPECT_EQ(sheet->tint(), platform::ui::qColour(platform::ui::Palette::current().brandText));
    std::vector<QString> titles;
    for (const auto& action : sheet->actions()) {
        titles.push_back(action.title);
        EXPECT_NE(action.style, platform::ui::ActionSheet::Style::Cancel);
    }
    EXPECT_EQ(titles, (std::vector<QString>{"Resting", "Active", "Working", "Training (Before)", "Training (After)",
                                             "Sleep (Before)", "Sleep (After)", "None"}));
    sheet->choose(7);
    settle(f.screen.get());

    chooseFromSheet("Sleep (After)");
    EXPECT_EQ(f.screen->selectedLabel(), 6);
    EXPECT_EQ(heartratesOf(f.screen->data()), (std::vector<double>{60, 80}));
    EXPECT_EQ(pointsOf(f.e().chartHeartrate).size(), 2u);
    EXPECT_EQ(f.screen->buttonLabelsTitle(), QStringLiteral("Sleep (After)"));
    EXPECT_EQ(f.screen->buttonLabelsHighlightedTitle(), QStringLiteral("Sleep (After)"));

    chooseFromSheet("None");
    EXPECT_EQ(f.screen->selectedLabel(), -1);
    EXPECT_EQ(heartratesOf(f.screen->data()), (std::vector<double>{60, 70, 80, 90}));
    EXPECT_EQ(pointsOf(f.e().chartSpo2).size(), 4u);
    EXPECT_EQ(f.e().buttonLabels->text(), QStringLiteral("Choose Label"));
    EXPECT_EQ(f.screen->buttonLabelsHighlightedTitle(), QStringLiteral("Choose label"));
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
    f.screen->tapButtonLabels();
    platform::ui::ActionSheet* sheet = f.screen->labelSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_FALSE(sheet->buttons().empty());
    QTest::keyClick(sheet->buttons().front(), Qt::Key_Escape);
    settle(f.screen.get());
    EXPECT_EQ(f.screen->labelSheet(), nullptr);
    EXPECT_EQ(f.screen->selectedLabel(), 2);
    EXPECT_EQ(heartratesOf(f.screen->data()), (std::vector<double>{60}));
}

TEST(ChartResultsTest, GranularityFollowsTheSpanOfThePoints)
{
    struct Case {
        double daysApart;
        double granularity;
    };
    for (const auto& [daysApart, granularity] : {Case{10, 10 * 86400.0 / 6}, Case{3, 3 * 86400.0 / 4}, Case{0, 0}}) {
        ChartsFixture f({record(70, 97, daysBefore(daysApart)), record(72, 98, daysBefore(0))});
        f.e().segmentPeriod->segment(1)->click(); // the month holds both
        EXPECT_DOUBLE_EQ(f.e().chartHeartrate->xAxis().granularity, granularity) << daysApart;
        EXPECT_DOUBLE_EQ(f.e().chartSpo2->xAxis().granularity, granularity) << daysApart;
    }
}

TEST(ChartResultsTest, DrawsDailyMeansWithDateAndNumberCaptions)
{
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

    EXPECT_EQ(captionTexts(f.e().chartHeartrate->yCaptions(Axis::Right)),
              (std::vector<QString>{"60", "80", "100", "120", "140"}));
    EXPECT_TRUE(f.e().chartHeartrate->yCaptions(Axis::Left).empty());
    EXPECT_EQ(captionTexts(f.e().chartSpo2->yCaptions(Axis::Right)),
              (std::vector<QString>{"90", "92", "94", "96", "98", "100"}));
}

TEST(ChartResultsTest, AWeekOfDailyPointsGetsADateCaptionEachDay)
{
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
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_NEAR(captions[0].value, points[0].x(), 1.0);
    EXPECT_EQ(captions[0].text, QStringLiteral("19 Mar"));
}

// The edge dates ("14 Mar") and the value captions stay inside each chart,
// clear of its edges and of one another, whatever the window's size.
TEST(ChartResultsTest, EveryCaptionStaysInsideItsChartWithAMargin)
{
    const platform::ui::ColourScheme before = platform::ui::Palette::current().scheme;
    std::vector<history::MeasurementRecord> week;
    for (int day = 6; day >= 0; --day)
        week.push_back(record(70 + day, 90 + day, daysBefore(day)));
    const std::vector<std::vector<history::MeasurementRecord>> histories{week, {record(60, 96, daysBefore(0))}};
    for (const platform::ui::ColourScheme scheme : {platform::ui::ColourScheme::Light, platform::ui::ColourScheme::Dark})
        for (const QSize size : {QSize(375, 667), QSize(900, 1000)})
            for (const std::vector<history::MeasurementRecord>& history : histories) {
                platform::ui::useColourScheme(scheme);
                ChartsFixture f(history);
                f.screen->resize(size);
                settle(f.screen.get());
                for (const platform::ui::LineChartView* chart : {f.e().chartHeartrate, f.e().chartSpo2}) {
                    const QRectF inside = QRectF(chart->rect()).marginsRemoved(QMarginsF(4, 2, 4, 2));
                    const QRectF onScreen(chart->mapTo(f.screen.get(), QPoint(0, 0)), chart->size());
                    EXPECT_TRUE(QRectF(f.screen->rect()).contains(onScreen));
                    const auto boxes = chart->captionBoxes();
                    ASSERT_GE(boxes.size(), 6u);
                    for (std::size_t i = 0; i < boxes.size(); ++i) {
                        EXPECT_TRUE(inside.contains(boxes[i])) << size.width() << ": " << boxes[i].x() << "+"
                                                               << boxes[i].width() << " of " << chart->width();
                        for (std::size_t j = i + 1; j < boxes.size(); ++j)
                            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << size.width() << ": " << i << ", " << j << " " << boxes[i].x() << "+" << boxes[i].width() << " " << boxes[j].x() << "+" << boxes[j].width() << " y " << boxes[i].y() << "+" << boxes[i].height()<< " " << boxes[j].y();
                    }
                }
            }
    platform::ui::useColourScheme(before);
}

TEST(ChartResultsTest, RedrawnOnEveryAppearance)
{
    ChartsFixture f({record(60, 96, daysBefore(1))});
    EXPECT_EQ(pointsOf(f.e().chartHeartrate).size(), 1u);
    f.e().segmentPeriod->segment(3)->click();
    history::HistoryStore(f.defaults()).append(measurementRecord(90, 99, daysBefore(0)));
    f.screen->aboutToShow(false);
    EXPECT_EQ(f.screen->selectedPeriod(), 3); // the choice stays
    EXPECT_EQ(pointsOf(f.e().chartHeartrate).size(), 2u);
    EXPECT_EQ(f.e().chartHeartrate->yRange(Axis::Right), std::make_pair(50.0, 150.0));
}

} // namespace
} // namespace lumitra::app
