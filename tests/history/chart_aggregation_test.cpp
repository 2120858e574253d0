/*
 * Checks how dated heart rate and SpO2 records become chart points, figures for a period and date
 * captions. A series comes from a walk over calendar days with a cursor into the record list: a
 * day with positive values gives one point per curve, at the walk's time of day. The dated records
 * are listed oldest first, and the cursor relies on that order. The series tests share one fixed
 * now in Berlin, so their expected x values are mostly offsets from it in seconds.
 */
#include "history/ChartAggregation.h"
#include "history/ChartDateCaptions.h"
#include "history/MeasurementRecord.h"
#include "testing/HistoryRecords.h"
#include "testing/LocalTime.h"

#include <gtest/gtest.h>

namespace lumitra::history {
namespace {

using testing::measurementRecord;
using testing::localInstant;
using testing::fixedTimeAndPlace;

constexpr const char* kBerlin = "Europe/Berlin";
const platform::foundation::DeviceLocale kUsInBerlin{"en_US", kBerlin};
// Equals a calendar day only where no clock change lies between. Berlin goes forward on 31 March
// 2024, after the fixture's now, so offsets back to 20 February hold to the second.
constexpr double kDay = 86400;

// Zero or a negative number counts as no value, so record(60, 0, date) adds to the heart rate
// curve alone.
MeasurementRecord record(double heartrate, double spo2, platform::foundation::Instant date) { return measurementRecord(heartrate, spo2, date); }

class ChartSeriesTest : public ::testing::Test {
protected:
    const platform::foundation::Instant now = localInstant(kBerlin, 2024, 3, 20, 15, 30);
    const double nowX = platform::foundation::secondsSince1970(now);
    const platform::foundation::TimeAndPlace fixed = fixedTimeAndPlace(now, kUsInBerlin);
};

TEST_F(ChartSeriesTest, AnEmptyListGivesNoPointsForEveryPeriod)
{
    for (const int period : {7, 30, 90, -1}) {
        std::vector<MeasurementRecord> records;
        const ChartSeries series = chartSeries(records, period, fixed);
        EXPECT_TRUE(series.hr.empty()) << period;
        EXPECT_TRUE(series.spo2.empty()) << period;
        // Without points the limits keep a minimum of now and a maximum of 0. The minimum then
        // exceeds the maximum, so a length computed from them is negative.
        EXPECT_EQ(series.minTimestamp, nowX) << period;
        EXPECT_EQ(series.maxTimestamp, 0) << period;
    }
}

// The x axis shows the whole period, not only the days that have points.
TEST_F(ChartSeriesTest, TheSpanIsTheWholePeriod)
{
    const std::vector<MeasurementRecord> records{record(60, 95, localInstant(kBerlin, 2024, 3, 18, 8, 0)),
                                                 record(62, 96, localInstant(kBerlin, 2024, 3, 19, 8, 0))};
    // Today counts as a day of the period, hence 6 steps back for 7 days and 29 for 30; -1 takes
    // the whole history.
    for (const auto& [days, first] : {std::pair{7, nowX - 6 * kDay}, std::pair{30, nowX - 29 * kDay}}) {
        const ChartSeries series = chartSeries(records, days, fixed);
        EXPECT_EQ(series.spanStart, first) << days;
        EXPECT_EQ(series.spanEnd, nowX) << days;
    }
    // With -1 there is no fixed length, so the span opens at the first record's own instant. It
    // still closes at now, not at the last record.
    const ChartSeries all = chartSeries(records, -1, fixed);
    EXPECT_EQ(all.spanStart, platform::foundation::secondsSince1970(localInstant(kBerlin, 2024, 3, 18, 8, 0)));
    EXPECT_EQ(all.spanEnd, nowX);
}

TEST(PeriodSummaryTest, MeanLowestAndHighestOfThePositiveValues)
{
    const auto date = localInstant(kBerlin, 2024, 3, 18, 8, 0);
    // Heart rate leaves out the 0: (48 + 150 + 60) / 3 = 86. SpO2 leaves out the 0 and the -1: (97
    // + 93) / 2 = 95. Counting the zeros would pull both means down and spoil the lowest values.
    const PeriodSummary summary = periodSummary(
        {record(48, 0, date), record(150, 97, date), record(0, 93, date), record(60, -1, date)});
    EXPECT_EQ(summary.hr.count, 3);
    EXPECT_DOUBLE_EQ(summary.hr.mean, 86);
    EXPECT_EQ(summary.hr.lowest, 48);
    EXPECT_EQ(summary.hr.highest, 150);
    EXPECT_EQ(summary.spo2.count, 2);
    EXPECT_DOUBLE_EQ(summary.spo2.mean, 95);
    EXPECT_EQ(summary.spo2.lowest, 93);
    EXPECT_EQ(periodSummary({}).hr.count, 0);
}

TEST_F(ChartSeriesTest, ADaysPointIsTheMeanOfItsPositiveValues)
{
    const std::vector<MeasurementRecord> records{
        record(60, 0, localInstant(kBerlin, 2024, 3, 17, 8, 0)),
        record(0, 96, localInstant(kBerlin, 2024, 3, 17, 12, 0)),
        record(80, -1, localInstant(kBerlin, 2024, 3, 17, 20, 0)),
        // A day without positive values gives no point and, sorted by its
        // own date, holds back none of the days after it.
        record(0, 0, localInstant(kBerlin, 2024, 3, 18, 8, 0)),
        record(200, 90, localInstant(kBerlin, 2024, 3, 19, 8, 0)),
    };
    const ChartSeries series = chartSeries(records, 7, fixed);
    // 17 March takes (60 + 80) / 2 = 70 from its two heart rates and stands at 15:30, the time of
    // now, not at 08:00 or 20:00. The curves are averaged apart, so the zero heart rate at 12:00
    // does not lower the 70.
    EXPECT_EQ(series.hr, (std::vector<ChartDataEntry>{{nowX - 3 * kDay, 70}, {nowX - kDay, 200}}));
    EXPECT_EQ(series.spo2, (std::vector<ChartDataEntry>{{nowX - 3 * kDay, 96}, {nowX - kDay, 90}}));
}

TEST_F(ChartSeriesTest, AWeekOfTodaysRecordsGivesOnePointAtNow)
{
    std::vector<MeasurementRecord> records{record(60, 95, localInstant(kBerlin, 2024, 3, 20, 7, 0)),
                             record(80, 0, localInstant(kBerlin, 2024, 3, 20, 9, 0))};
    const ChartSeries series = chartSeries(records, 7, fixed);
    EXPECT_EQ(series.hr, (std::vector<ChartDataEntry>{{nowX, 70}}));
    EXPECT_EQ(series.spo2, (std::vector<ChartDataEntry>{{nowX, 95}}));
    EXPECT_EQ(series.minTimestamp, nowX);
    EXPECT_EQ(series.maxTimestamp, nowX);
}

TEST_F(ChartSeriesTest, PointsSitAtTheWalksTimeOfDayOnEachDayWithRecords)
{
    std::vector<MeasurementRecord> records{
        record(50, 0, localInstant(kBerlin, 2024, 2, 20, 6, 0)), // 29 days ago: the walk's first step
        record(0, 0, localInstant(kBerlin, 2024, 3, 1, 6, 0)),   // nothing positive: no point
        record(0, 97, localInstant(kBerlin, 2024, 3, 10, 23, 0)),
        record(65, 98, localInstant(kBerlin, 2024, 3, 19, 0, 30)),
    };
    const ChartSeries series = chartSeries(records, 30, fixed);
    ASSERT_EQ(series.hr.size(), 2u);
    // Plain 86400 s steps from now minus 29 days (no clock change in between).
    EXPECT_EQ(series.hr[0], (ChartDataEntry{nowX - 29 * kDay, 50}));
    // Matched by calendar day: 00:30 on 19 March is 39 hours before now but belongs to yesterday's
    // step.
    EXPECT_EQ(series.hr[1], (ChartDataEntry{nowX - kDay, 65}));
    EXPECT_EQ(series.spo2, (std::vector<ChartDataEntry>{{nowX - 10 * kDay, 97}, {nowX - kDay, 98}}));
    EXPECT_EQ(series.minTimestamp, nowX - 29 * kDay);
    EXPECT_EQ(series.maxTimestamp, nowX - kDay);
}

TEST_F(ChartSeriesTest, TheCursorOnlyMovesForwardOnAMatch)
{
    const struct {
        const char* name;
        std::vector<platform::foundation::Instant> dates;
        size_t points;
    } cases[] = {
        // Dated before the walk's first day: never matched, and it holds back all after it.
        {"a record older than the period", {localInstant(kBerlin, 2024, 3, 1, 9, 0), localInstant(kBerlin, 2024, 3, 19, 9, 0)}, 0},
        // After the walk's last day: never reached; the days before still match.
        {"a record two days ahead", {localInstant(kBerlin, 2024, 3, 19, 9, 0), localInstant(kBerlin, 2024, 3, 22, 9, 0)}, 1},
    };
    for (const auto& c : cases) {
        std::vector<MeasurementRecord> records;
        for (const platform::foundation::Instant date : c.dates)
            records.push_back(record(70, 0, date));
        // The first case expects 0 although 19 March lies within the week, which starts on 14
        // March. A caller must therefore drop older records before it asks for a series of a fixed
        // period.
        EXPECT_EQ(chartSeries(records, 7, fixed).hr.size(), c.points) << c.name;
    }
}

TEST_F(ChartSeriesTest, TheWholeHistoryWalksFromTheFirstRecordToToday)
{
    const platform::foundation::Instant first = localInstant(kBerlin, 2024, 3, 10, 8, 15);
    std::vector<MeasurementRecord> records{record(60, 0, first), record(70, 0, localInstant(kBerlin, 2024, 3, 15, 20, 0)),
                             record(90, 0, localInstant(kBerlin, 2024, 3, 20, 9, 0))};
    const ChartSeries series = chartSeries(records, -1, fixed);
    // The steps start at 08:15, so 15 March gets its point at that time although its record is
    // from 20:00. The last step, 08:15 on 20 March, is still before now.
    const double firstX = platform::foundation::secondsSince1970(first);
    // The gaps do not stop the walk; the points take the first record's time of day.
    EXPECT_EQ(series.hr, (std::vector<ChartDataEntry>{{firstX, 60}, {firstX + 5 * kDay, 70}, {firstX + 10 * kDay, 90}}));
    EXPECT_EQ(series.minTimestamp, firstX);
    EXPECT_EQ(series.maxTimestamp, firstX + 10 * kDay);
}

// Days are calendar dates: 12 March of two years are two points, each on
// its own date, and the walk keeps the time of day across clock changes.
TEST_F(ChartSeriesTest, TheSameDayOfTwoYearsIsTwoPointsOnTheirOwnDates)
{
    const platform::foundation::Instant lastYear = localInstant(kBerlin, 2023, 3, 12, 10, 0);
    std::vector<MeasurementRecord> records{record(60, 0, lastYear), record(0, 0, localInstant(kBerlin, 2023, 11, 5, 12, 0)),
                             record(75, 0, localInstant(kBerlin, 2023, 11, 6, 12, 0)),
                             record(80, 0, localInstant(kBerlin, 2024, 3, 12, 18, 0))};
    // The first and last of these dates are 366 days apart, as 29 February 2024 lies between.
    // Matching by day and month alone would confuse the two. The record of 5 November has no
    // positive value and gives no point.
    const ChartSeries series = chartSeries(records, -1, fixed);
    EXPECT_EQ(series.hr, (std::vector<ChartDataEntry>{
                             {platform::foundation::secondsSince1970(lastYear), 60},
                             {platform::foundation::secondsSince1970(localInstant(kBerlin, 2023, 11, 6, 10, 0)), 75}, // after the clocks went back
                             {platform::foundation::secondsSince1970(localInstant(kBerlin, 2024, 3, 12, 10, 0)), 80}}));
}

TEST_F(ChartSeriesTest, AWholeHistoryStartingInTheFutureHasNoWalk)
{
    std::vector<MeasurementRecord> records{record(60, 90, localInstant(kBerlin, 2024, 3, 22, 10, 0))};
    // The walk would start on 22 March, two days after now, so it takes no step and the limits
    // stay as for an empty list.
    const ChartSeries series = chartSeries(records, -1, fixed);
    EXPECT_TRUE(series.hr.empty());
    EXPECT_TRUE(series.spo2.empty());
    EXPECT_EQ(series.minTimestamp, nowX);
    EXPECT_EQ(series.maxTimestamp, 0);
}

TEST_F(ChartSeriesTest, RecordsWithoutADateAreLeftOut)
{
    MeasurementRecord undated;
    undated.heartrate = 99;
    const std::vector<MeasurementRecord> records{MeasurementRecord{}, record(70, 0, localInstant(kBerlin, 2024, 3, 20, 9, 0)),
                                                 undated};
    // The undated 99 does not enter today's mean, which would otherwise be (70 + 99) / 2 = 84.5.
    EXPECT_EQ(chartSeries(records, 7, fixed).hr, (std::vector<ChartDataEntry>{{nowX, 70}}));
    EXPECT_TRUE(chartSeries(records, -1, fixed).hr.empty()); // the first record has no date
}

TEST(ChartDateCaptionsTest, CaptionsAreDayAndShortMonthInTheUsersLocaleAndZone)
{
    // The same x can fall on two dates: 0 is 01:00 on 1 January in Berlin but 19:00 on 31 December
    // in New York. The zone decides the day, the locale the month's name.
    const struct {
        platform::foundation::DeviceLocale locale;
        double x;
        const char* caption;
    } cases[] = {
        {{"en_US", "Europe/Berlin"}, 0, "01 Jan"},
        {{"en_US", "America/New_York"}, 0, "31 Dec"},
        {{"de_DE", "Europe/Berlin"}, 1710945000, "20 März"},
        {{"fr_FR", "Europe/Paris"}, 1710945000, "20 mars"},
    };
    for (const auto& c : cases) {
        const ChartDateCaptions captions(c.locale);
        EXPECT_EQ(captions.caption(c.x), c.caption) << c.locale.localeId << " " << c.locale.timeZoneId;
    }
}

// 13 months from December to January read with their years; a span inside
// one year (in the user's zone) without.
TEST(ChartDateCaptionsTest, ASpanAcrossTheTurnOfAYearShowsTheYears)
{
    const platform::foundation::DeviceLocale us{"en_US", "Europe/Berlin"};
    const double december2023 = 1701734400; // 5 Dec 2023, 00:00 UTC
    const double january2025 = 1736035200;  // 5 Jan 2025, 00:00 UTC
    // The two ends given here decide whether captions carry a year. Without one, 05 Dec and 05 Jan
    // would read as a month apart instead of 13.
    const ChartDateCaptions across(us, december2023, january2025);
    EXPECT_TRUE(across.showsYears());
    EXPECT_EQ(across.caption(december2023), "05 Dec 2023");
    EXPECT_EQ(across.caption(january2025), "05 Jan 2025");
    const ChartDateCaptions inside(us, 1710945000 - 30 * 86400, 1710945000);
    EXPECT_FALSE(inside.showsYears());
    EXPECT_EQ(inside.caption(1710945000), "20 Mar");
    // 31 Dec 23:30 UTC is already the new year in Berlin.
    EXPECT_TRUE(ChartDateCaptions(us, 1703980800, 1704065400).showsYears());
}

} // namespace
} // namespace lumitra::history
