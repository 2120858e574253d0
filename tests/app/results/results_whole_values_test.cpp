// Every value and date of the results list is drawn whole, in a box its
// font's metrics fit, at the smallest window. The suite runs once more at
// twice the scale (QT_SCALE_FACTOR=2).
#include "testing/qt/ResultsTestSupport.h"

#include "app/results/ResultsRow.h"

#include <QFontMetricsF>
#include <QListView>

#include <cmath>
#include <set>

namespace lumitra {
namespace {

using namespace testing;

// Three-digit rates, a full saturation, afternoon times with the longest
// hours, and every label on one record.
std::vector<MeasurementRecord> wideValues()
{
    // Oldest first, while the list shows the newest first: the 116 record ends up in row 3 and the
    // 72 one in row 0. Two records have labels and two have none, so both outcomes of the label
    // check below occur.
    return {record(116, 100, localInstant(kBerlin, 2024, 3, 17, 23, 39)),
            record(150, 97, localInstant(kBerlin, 2024, 3, 18, 12, 58), {0, 2, 3, 5}),
            record(188, 88, localInstant(kBerlin, 2024, 3, 19, 22, 48), {1}),
            record(72, 0, localInstant(kBerlin, 2024, 3, 20, 11, 8))};
}

void expectWhole(const ResultsRow::TextBox& drawn, const QString& full, const QRect& row, const std::string& what)
{
    // A shortened text would fit its box, so the text itself is compared before its width is
    // measured.
    EXPECT_EQ(drawn.text, full) << what;
    // Rounded up because a fraction of a pixel still needs a whole one: a text 40.2 wide needs a
    // box of 41.
    EXPECT_LE(std::ceil(QFontMetricsF(drawn.font).horizontalAdvance(drawn.text)), drawn.box.width())
        << what << ": \"" << drawn.text.toStdString() << "\" in " << drawn.box.width() << " px";
    EXPECT_GE(drawn.box.left(), row.left()) << what;
    EXPECT_LE(drawn.box.right(), row.right()) << what;
}

// One way of drawing the rows, with the name its test runs under. The test copies the state and
// fills in widestDate itself.
struct RowState {
    const char* name;
    ResultsRow::State state;
};

class WholeRowTest : public ::testing::TestWithParam<RowState> {};

TEST_P(WholeRowTest, DatesAndValuesAreNeverCut)
{
    ResultsFixture f(wideValues());
    // Stops the test at once, since texts that fit a wider screen would prove nothing about this
    // one.
    ASSERT_EQ(f.screen->width(), 375);
    QListView* list = f.e().resultsTableView;
    std::vector<QString> dates;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        dates.push_back(f.screen->rowAt(row).dateLabel);
    // Needs the dates of all rows, hence the separate loop before any row is laid out. Each layout
    // gets the same widest date, and the check after the loop expects one font size for all of
    // them.
    const QString widest = ResultsRow::widestOf(dates);
    std::set<int> dateSizes;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const ResultsRow cell = f.screen->rowAt(row);
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        ResultsRow::State state = GetParam().state;
        state.widestDate = widest;
        const ResultsRow::Layout placed = cell.layout(rect, state);
        const std::string at = "row " + std::to_string(row) + " ";
        expectWhole(placed.heartrate, cell.heartrateLabel, rect, at + "heart rate");
        expectWhole(placed.spo2, cell.spo2Label, rect, at + "SpO2");
        expectWhole(placed.date, cell.dateLabel, rect, at + "date");
        // QFont::pixelSize() gives -1 for a font sized in points, so this also requires a size set
        // in pixels.
        EXPECT_GE(placed.date.font.pixelSize(), 12) << at;
        dateSizes.insert(placed.date.font.pixelSize());
        // Strict comparisons: date, heart rate and saturation stand in this order from left to
        // right, and neighbouring boxes may not share a pixel column.
        EXPECT_LT(placed.date.box.right(), placed.heartrate.box.left()) << at;
        EXPECT_LT(placed.heartrate.box.right(), placed.spo2.box.left()) << at;
        // Holds because none of these records is given a grade. With one, the line has text even
        // without labels, as the "Quality: good" row of the next test shows.
        EXPECT_EQ(placed.labelNames.text.isEmpty(), cell.labelNames.isEmpty()) << at;
    }
    EXPECT_EQ(dateSizes.size(), 1u) << "every row's date in one size";
    EXPECT_EQ(f.screen->rowAt(3).heartrateLabel, QStringLiteral("116 bpm"));
    // 23:39 in Berlin on a 12-hour clock. The character before PM is a narrow no-break space, so
    // an ordinary space would not match.
    EXPECT_EQ(f.screen->rowAt(3).dateLabel, QStringLiteral("Mar 17, 2024, 11:39\u202fPM"));
}

// The grade stands after the label names; when they do not fit, they are
// cut and the grade is not.
TEST(ResultsRowGrade, TheGradeFollowsTheLabelsAndStaysWhole)
{
    // Seven labels are too long for the line, which forces the cut; the other two records cover a
    // grade without labels and a label without a grade.
    std::vector<MeasurementRecord> records = {record(150, 97, localInstant(kBerlin, 2024, 3, 18, 12, 58), {0, 1, 2, 3, 4, 5, 6}),
                                              record(72, 98, localInstant(kBerlin, 2024, 3, 19, 8, 0)),
                                              record(70, 97, localInstant(kBerlin, 2024, 3, 20, 9, 30), {0})};
    records[0].grade = ResultGrade::Fair;
    records[1].grade = ResultGrade::Good;
    ResultsFixture f(records);
    QListView* list = f.e().resultsTableView;
    // Reads the line as laid out for drawing, grade included, with a default state.
    const auto sublineOf = [&](int row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        return f.screen->rowAt(row).layout(rect, {}).labelNames.text;
    };
    // Newest first.
    EXPECT_EQ(sublineOf(0), QStringLiteral("Resting")) << "stored before results were graded";
    EXPECT_EQ(sublineOf(1), QStringLiteral("Quality: good"));
    // Row 2 is the oldest record. Checking both ends of its text shows that the cut falls among
    // the label names and leaves the grade whole.
    const QString all = sublineOf(2);
    EXPECT_TRUE(all.endsWith(QString::fromUtf8("\xE2\x80\xA6 \xC2\xB7 Quality: fair"))) << all.toStdString();
    EXPECT_TRUE(all.startsWith(QStringLiteral("Resting, Active"))) << all.toStdString();
}

// The editing state is filled by position, so reordering the fields of ResultsRow::State would
// silently change what is tested.
INSTANTIATE_TEST_SUITE_P(States, WholeRowTest,
                         ::testing::Values(RowState{"plain", {}}, RowState{"editing", {true, true, false, false, {}}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumitra
