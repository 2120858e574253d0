// Screenshots of the results list, its label pop-up and edit mode, and of
// the charts for a week and for the whole history, saved in
// $LUMITRA_SCREENSHOT_DIR (default: the build tree).
#include "testing/qt/ScreenshotSupport.h"
#include "testing/qt/ResultsTestSupport.h"

#include "app/results/MeasurementDetailView.h"
#include "app/results/ResultsLabelsView.h"
#include "testing/DetailRecords.h"
#include "platform/ui/qt/LineChartView.h"
#include "platform/ui/qt/SegmentedControl.h"

#include <QDir>

#include <cmath>

namespace lumitra {
namespace {

using namespace testing;

void save(QWidget* widget, const QString& name) { testing::saveScreenshot(widget, name); }

// Two months of measurements, one or two a day, with a few labels.
std::vector<MeasurementRecord> sampleHistory()
{
    // Filled oldest first, from January 5 to March 20, 2024. The tests below count rows from the
    // newest, so row 0 is the 9:00 reading of March 20, row 1 the 7:00 one and row 2 that of March
    // 19. Adding or moving records changes which ones they select, open or delete.
    std::vector<MeasurementRecord> records;
    for (int day = 75; day >= 0; --day) {
        const double wave = std::sin(day / 4.0);
        // The hour runs from 7 to 18, so a second reading two hours later still falls on the same
        // day. Day 3 gives 7 + 15 % 12 = 10, at 51 minutes past.
        const int hour = 7 + (day * 5) % 12;
        // Taking off whole 24-hour spans keeps the local hour, because Berlin has no clock change
        // between early January and March 20.
        const Instant at = localInstant(kBerlin, 2024, 3, 20, hour, (day * 17) % 60) - std::chrono::hours(24 * day);
        const std::vector<int> labels = day % 5 == 0   ? std::vector<int>{0}
                                        : day % 5 == 1 ? std::vector<int>{3}
                                        : day % 5 == 2 ? std::vector<int>{1, 4}
                                        : day % 5 == 3 ? std::vector<int>{6}
                                                       : std::vector<int>{};
        // Rates stay within 59 to 79 and saturations within 95 to 98, except for the 0 on days 4,
        // 13, 22 and so on.
        records.push_back(record(std::round(68 + 9 * wave + day % 3), day % 9 == 4 ? 0.0 : std::round(96.5 + 1.5 * wave),
                                 at, labels));
        // The newest were graded; the older ones were stored before results were.
        if (day <= 4)
            records.back().grade = day % 4 == 2 ? ResultGrade::Fair : day == 3 ? ResultGrade::Poor : ResultGrade::Good;
        // Pushed after the grade is set, because back() must still be the day's first reading at
        // that point. The second reading therefore gets no grade here.
        if (day % 3 == 0)
            records.push_back(record(std::round(92 + 6 * wave), 0.0, at + std::chrono::hours(2), {2}));
    }
    return records;
}

TEST(ResultsScreenshotTest, List)
{
    ResultsFixture f(sampleHistory());
    save(f.screen.get(), QStringLiteral("results-list"));
}

// Three-digit rates and late hours, the widest texts a row shows, in the
// list and in edit mode.
TEST(ResultsScreenshotTest, WideValues)
{
    std::vector<MeasurementRecord> records = sampleHistory();
    // Both times are later than the 9:00 reading that ends the sample history, so these two take
    // the top rows: 150 in row 0 and 116, with its four labels, in row 1.
    records.push_back(record(116, 100, localInstant(kBerlin, 2024, 3, 20, 11, 39), {0, 2, 3, 5}));
    records.push_back(record(150, 97, localInstant(kBerlin, 2024, 3, 20, 12, 58)));
    ResultsFixture f(records);
    save(f.screen.get(), QStringLiteral("results-wide"));
    f.screen->setEditing(true);
    f.screen->setRowSelected(1, true);
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("results-wide-edit"));
}

TEST(ResultsScreenshotTest, LabelPopup)
{
    ResultsFixture f(sampleHistory());
    // Row 2 is the March 19 reading of 12:17, which already carries label 3.
    f.screen->didSelectRow(2);
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("results-labels"));
}

TEST(ResultsScreenshotTest, EditMode)
{
    ResultsFixture f(sampleHistory());
    f.screen->setEditing(true);
    // Rows 0 and 3 are left out, so the picture shows selected and unselected rows next to each
    // other.
    for (int row : {1, 2, 4})
        f.screen->setRowSelected(row, true);
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("results-edit"));
}

TEST(ResultsScreenshotTest, SwipedRow)
{
    ResultsFixture f(sampleHistory());
    f.screen->swipeRow(1);
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("results-swipe"));
}

TEST(ResultsScreenshotTest, UndoAfterDeleting)
{
    ResultsFixture f(sampleHistory());
    f.screen->deleteFromSwipe(1);
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("results-undo"));
}

TEST(ResultsScreenshotTest, ShareSheet)
{
    ResultsFixture f(sampleHistory());
    f.screen->setEditing(true);
    f.screen->setRowSelected(0, true);
    f.screen->clickShare();
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("results-share"));
    // Goes on from the sheet opened above, with the same single row selected.
    f.screen->shareFhirResults();
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("results-share-fhir"));
}

// One measurement's detail, at the smallest window and a large one, and a
// record that has none.
TEST(ResultsScreenshotTest, MeasurementDetail)
{
    std::vector<MeasurementRecord> records = sampleHistory();
    auto detail = testing::steadyPulseDetail();
    detail.variabilityGrade = ResultGrade::Good;
    detail.gradeConcerns = {"weak-pulse"};
    // A pulse with a steep rise and a slow fall, as a fingertip gives.
    for (std::size_t i = 0; i < detail.pulse.size(); ++i) {
        // Position within the beat, from 0 to 1, at 72 beats a minute. The 128 is the number of
        // samples that pulseSeconds is spread over, so it has to match the length of pulse.
        const double phase = std::fmod(detail.pulseSeconds * static_cast<double>(i) / 128.0 * 72.0 / 60.0 + 0.8, 1.0);
        // Climbs in a straight line to 1 over the first 15% of the beat, then decays exponentially
        // to about 0.03 at its end. Both branches give 1 at phase 0.15, so the curve has no jump
        // there.
        const double dip = phase < 0.15 ? phase / 0.15 : std::exp(-(phase - 0.15) / 0.25);
        // The dip is subtracted, so the stored value is lowest where dip peaks, on a baseline that
        // drifts up by 0.04 a sample.
        detail.pulse[i] = static_cast<float>(182.0 + 0.04 * static_cast<double>(i) - 2.5 * dip);
    }
    // The marks are rebuilt because the waveform was replaced; they stand 60/72 s, about 0.83 s,
    // apart, in line with the record's rate of 72.
    detail.beats.clear();
    for (double beat = 0.2 / 1.2 * 60.0 / 72.0; beat < detail.pulseSeconds; beat += 60.0 / 72.0)
        detail.beats.push_back(static_cast<float>(beat));
    // At 15:10 this is the newest record and so becomes row 0; row 1 is then a sample record,
    // built without withDetail().
    MeasurementRecord measured = testing::withDetail(record(72, 97, localInstant(kBerlin, 2024, 3, 20, 15, 10), {0}), detail);
    measured.grade = ResultGrade::Fair;
    records.push_back(measured);
    ResultsFixture f(records);
    f.screen->openDetail(0);
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("results-detail"));
    f.screen->resize(900, 760);
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("results-detail-large"));
    // Back to the small size before the next shot, which would otherwise be taken at 900 by 760.
    f.screen->resize(375, 667);
    f.screen->openDetail(1);
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("results-detail-none"));
}

// One chart picture: name ends the file name and also names the test, period is the index of the
// segment to select, and a negative label means that no label is chosen.
struct ChartShot {
    const char* name;
    int period;
    int label;
};

class ChartScreenshotTest : public ::testing::TestWithParam<ChartShot> {};

TEST_P(ChartScreenshotTest, Period)
{
    ChartsFixture f(sampleHistory());
    // tapSegmentPeriod() takes no argument, so the wanted segment has to be selected in the
    // control first.
    f.e().segmentPeriod->setSelectedSegmentIndex(GetParam().period);
    f.screen->tapSegmentPeriod();
    if (GetParam().label >= 0)
        f.screen->chooseLabel(GetParam().label);
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("charts-") + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Periods, ChartScreenshotTest,
                         ::testing::Values(ChartShot{"week", 0, -1}, ChartShot{"month", 1, -1},
                                           ChartShot{"all", 3, -1}, ChartShot{"month-sleep-after", 1, 6}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // month-sleep-after runs as month_sleep_after while its picture keeps
                             // the dashes.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A plain TEST may share the name because the parameterized suite is registered with a prefix, as
// Periods/ChartScreenshotTest.
TEST(ChartScreenshotTest, LabelSheet)
{
    ChartsFixture f(sampleHistory());
    f.screen->tapButtonLabels();
    settle(f.screen.get());
    save(f.screen.get(), QStringLiteral("charts-label-sheet"));
}

TEST(ChartScreenshotTest, NoData)
{
    ChartsFixture f({});
    save(f.screen.get(), QStringLiteral("charts-empty"));
}

} // namespace
} // namespace lumitra
