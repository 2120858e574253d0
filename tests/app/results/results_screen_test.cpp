/*
 * Drives the results list with mouse and key events or direct calls, and compares the rows shown
 * with the records stored. The list is newest first and the store oldest first, so the same
 * records appear in opposite orders in the expectations. A deletion has two stages: the row leaves
 * the list at once, but the store changes only when the undo moment ends, which most deletion
 * tests bring about through letTheUndoMomentPass. The sharing tests start from two selected rows
 * and look at the mails, files and alerts the fixture recorded. The last test runs the screen
 * inside the application's own layout and navigator.
 */
#include "testing/qt/ResultsTestSupport.h"
#include "app/shared/MailFallback.h"

#include "app/results/ResultsRow.h"
#include "app/shared/MainLayout.h"
#include "app/shared/ScreenRegistry.h"
#include "lifecycle/AppContext.h"
#include "app/shared/NavigationBar.h"
#include "app/results/MeasurementDetailView.h"
#include "app/results/ResultsLabelsView.h"
#include "app/results/UndoBar.h"
#include "platform/mail/MimeMessage.h"
#include "platform/ui/qt/ActionSheet.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "testing/LogCapture.h"
#include "testing/MimeParsing.h"
#include "testing/TemporaryDirectory.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <functional>

namespace lumitra::app {
namespace {

using namespace testing;

// The point is in viewport coordinates, so it fits events sent to listViewport and not to the list
// widget itself.
QPoint rowCentre(ResultsFixture& f, int row)
{
    return f.e().resultsTableView->visualRect(f.e().resultsTableView->model()->index(row, 0)).center();
}

QWidget* listViewport(ResultsFixture& f) { return f.e().resultsTableView->viewport(); }

// What the undo timer does when it runs out, once it is seen to be running.
void letTheUndoMomentPass(ResultsFixture& f)
{
    // These ASSERTs leave only this helper; the calling test carries on after a failure here.
    ASSERT_TRUE(f.screen->isUndoOffered());
    ASSERT_TRUE(f.screen->undoTimer()->isActive());
    // The length of the moment is checked on the timer, and the commit is then called directly, so
    // no test has to sit out the real interval.
    EXPECT_EQ(f.screen->undoTimer()->interval(), ResultsScreen::kUndoMilliseconds);
    f.screen->commitDeletion();
    settle(f.screen.get());
    EXPECT_FALSE(f.screen->isUndoOffered());
    EXPECT_FALSE(f.e().undoBar->isVisible());
}

// Three records A (oldest), B, C by their heart rates.
std::vector<history::MeasurementRecord> abc()
{
    // The heart rates serve as names: 61 is A, 62 is B, 63 is C. The present is fixed, so every
    // call builds equal records, and abc()[1] can be handed to a store to pick out B by its
    // content.
    return {record(61, 95, daysBefore(3)), record(62, 96, daysBefore(2)), record(63, 97, daysBefore(1))};
}

TEST(ResultsListTest, ShowsTheNewestFirst)
{
    ResultsFixture f(abc());
    EXPECT_EQ(f.shownHeartrates(), (std::vector<double>{63, 62, 61}));
    ASSERT_EQ(f.e().resultsTableView->model()->rowCount(), 3);
    EXPECT_EQ(f.screen->rowAt(0).heartrateLabel, QStringLiteral("63 bpm"));
    EXPECT_EQ(f.screen->rowAt(2).spo2Label, QStringLiteral("95%"));
    EXPECT_EQ(f.screen->rowAt(0).dateLabel, QStringLiteral("Mar 19, 2024, 3:30\u202fPM"));
    // -1 means that no row is selected for the label sheet.
    EXPECT_EQ(f.screen->resultsCurrentSelectedRow(), -1);
    EXPECT_FALSE(f.screen->isEditing());
    EXPECT_FALSE(f.screen->isBottomToolbarShown());
    EXPECT_FALSE(f.screen->isLabelPopupOpen());
}

TEST(ResultsListTest, AnEmptyOrBrokenHistoryShowsNoRows)
{
    {
        ResultsFixture f({});
        EXPECT_EQ(f.e().resultsTableView->model()->rowCount(), 0);
    }
    {
        // A record that is not a dictionary still gets a row, with dashes.
        ResultsFixture f(platform::store::StoreValue(platform::store::StoreValue::List{platform::store::StoreValue("not a record")}));
        // The unusable entry keeps its row, so row numbers and stored positions still match for
        // whatever lies around it.
        ASSERT_EQ(f.e().resultsTableView->model()->rowCount(), 1);
        EXPECT_EQ(f.screen->rowAt(0).heartrateLabel, QStringLiteral("--"));
        f.screen->didSelectRow(0);
        // A label tap on such an entry must do no harm: there is no record to carry a flag, and
        // the names stay empty.
        f.screen->tapLabelRow(2);
        EXPECT_TRUE(f.screen->rowAt(0).labelNames.isEmpty());
    }
}

// An empty list says so, also once its last row is deleted.
TEST(ResultsListTest, AnEmptiedListSaysThereIsNothingYet)
{
    {
        // The block ends this fixture before the next one is built, so the two histories do not
        // overlap.
        ResultsFixture f({});
        EXPECT_TRUE(f.e().labelEmpty->isVisible());
    }
    ResultsFixture f({record(70, 97, daysBefore(1))});
    EXPECT_FALSE(f.e().labelEmpty->isVisible());
    QListView* list = f.e().resultsTableView;
    // The Delete key acts on the current row, so one has to be set first.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Delete);
    settle(f.screen.get());
    ASSERT_EQ(list->model()->rowCount(), 0);
    // The text follows the rows shown and not the store: the undo moment is still running, and the
    // deleted record is still stored at this point.
    EXPECT_TRUE(f.e().labelEmpty->isVisible());
    EXPECT_TRUE(f.e().labelEmpty->text().startsWith(QStringLiteral("No measurements yet.")));
}

TEST(ResultsListTest, ZeroValuesShowDashes)
{
    // Zero stands for a missing reading. Each value is judged by itself, so a record with one zero
    // keeps its row and its other value. The record half a day old is the newer one and comes
    // first.
    ResultsFixture f({record(0, 97, daysBefore(1)), record(72, 0, daysBefore(0.5))});
    EXPECT_EQ(f.screen->rowAt(0).heartrateLabel, QStringLiteral("72 bpm"));
    EXPECT_EQ(f.screen->rowAt(0).spo2Label, QStringLiteral("--"));
    EXPECT_EQ(f.screen->rowAt(1).heartrateLabel, QStringLiteral("--"));
    EXPECT_EQ(f.screen->rowAt(1).spo2Label, QStringLiteral("97%"));
}

TEST(ResultsListTest, EditsKeepWhatAnotherProgramStoredMeanwhile)
{
    ResultsFixture f(abc());
    // While the screen shows A, B and C, another program removes B and adds D.
    ASSERT_EQ(history::HistoryStore(f.defaults()).remove({abc()[1]}), history::HistoryEdit::Done);
    // A separate HistoryStore on the same defaults plays the other program. D, at 64 bpm, becomes
    // the newest record, but the screen has not read it yet.
    history::HistoryStore(f.defaults()).append(measurementRecord(64, 98, daysBefore(0.5)));

    f.screen->didSelectRow(1); // B, as the screen still shows it
    // Labelling B has to fail, as the store no longer holds it. Writing the screen's old copy back
    // instead would revive B and lose D. The failure brings one alert and a fresh read of the
    // store.
    f.screen->tapLabelRow(0);
    settle(f.screen.get());
    ASSERT_EQ(f.alerts.okAlerts.size(), 1u);
    EXPECT_EQ(f.alerts.okAlerts[0].title, "Not saved");
    EXPECT_EQ(f.shownHeartrates(), (std::vector<double>{64, 63, 61})) << "the screen shows what is stored";

    // After that reload D is on top, so C has moved from row 0 to row 1.
    f.screen->deleteFromSwipe(1); // C
    letTheUndoMomentPass(f);
    EXPECT_EQ(heartratesOf(f.stored()), (std::vector<double>{61, 64}));
    // Still the one alert from before: C was in the store, so its deletion went through without
    // another.
    EXPECT_EQ(f.alerts.okAlerts.size(), 1u);
}

// Every way of deleting B, the middle record, leaves A and C in the store.
struct DeleteWay {
    const char* name;
    // The line expected exactly once in the log. Swipe, row menu and Delete key all end in "delete
    // from swipe"; the label sheet logs a line of its own with the row number.
    const char* logLine;
    // Must delete row 1, which is B. It runs inside the test, so a failed ASSERT ends this
    // function and not the test around it.
    std::function<void(ResultsFixture&)> deleteRowOne;
};

// Two tests run for each of the four ways, one letting the deletion go through and one undoing it.
class DeleteRowTest : public ::testing::TestWithParam<DeleteWay> {};

TEST_P(DeleteRowTest, LeavesTheOthersInTheStore)
{
    ResultsFixture f(abc());
    // Capturing starts after the screen is up, so its opening lines are not mixed with those of
    // the deletion.
    LogCapture log(platform::foundation::LogLevel::Debug);
    GetParam().deleteRowOne(f);
    settle(f.screen.get());
    EXPECT_EQ(f.shownHeartrates(), (std::vector<double>{63, 61}));
    EXPECT_EQ(f.e().resultsTableView->model()->rowCount(), 2);
    EXPECT_EQ(log->count(GetParam().logLine), 1u) << ::testing::PrintToString(log->lines());
    // Until the undo moment passes the store keeps B, so a program killed now loses nothing.
    EXPECT_EQ(heartratesOf(f.stored()), (std::vector<double>{61, 62, 63}));
    EXPECT_TRUE(f.e().undoBar->isVisible());
    EXPECT_EQ(f.e().undoBar->messageLabel()->text(), QStringLiteral("Measurement deleted"));
    // Only now is the store written. The rows shown do not change again, since B left the list
    // when it was deleted.
    letTheUndoMomentPass(f);
    EXPECT_EQ(heartratesOf(f.stored()), (std::vector<double>{61, 63}));
    EXPECT_EQ(f.shownHeartrates(), (std::vector<double>{63, 61}));
}

TEST_P(DeleteRowTest, UndoPutsTheRowBackAndTheStoreNeverLosesIt)
{
    ResultsFixture f(abc());
    GetParam().deleteRowOne(f);
    settle(f.screen.get());
    ASSERT_TRUE(f.screen->isUndoOffered());
    QTest::mouseClick(f.e().undoBar->undoButton(), Qt::LeftButton);
    settle(f.screen.get());
    EXPECT_FALSE(f.screen->isUndoOffered());
    // A timer left running after Undo would later commit a deletion that was taken back.
    EXPECT_FALSE(f.screen->undoTimer()->isActive());
    EXPECT_FALSE(f.e().undoBar->isVisible());
    EXPECT_EQ(f.shownHeartrates(), (std::vector<double>{63, 62, 61}));
    EXPECT_EQ(f.screen->rowAt(1).heartrateLabel, QStringLiteral("62 bpm"));
    // Leaving the screen is one of the moments at which a waiting deletion is written, so this
    // shows that Undo really dropped it and did not just put the row back on display.
    f.screen->aboutToHide(false);
    EXPECT_EQ(heartratesOf(f.stored()), (std::vector<double>{61, 62, 63}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DeleteRowTest,
    ::testing::Values(
        DeleteWay{"Swipe", "delete from swipe",
                  [](ResultsFixture& f) {
                      // A drag of 60 pixels to the left uncovers the row's delete area. The
                      // release must not count as a click as well, which would open something
                      // instead of leaving the row swiped.
                      const QPoint at = rowCentre(f, 1);
                      QTest::mousePress(listViewport(f), Qt::LeftButton, {}, at);
                      QTest::mouseMove(listViewport(f), at - QPoint(60, 0));
                      QTest::mouseRelease(listViewport(f), Qt::LeftButton, {}, at - QPoint(60, 0));
                      ASSERT_EQ(f.screen->swipedRow(), 1);
                      EXPECT_FALSE(f.screen->isLabelPopupOpen());
                      // The delete area is worked out from the row's own rectangle, so the click
                      // lands on it whatever the row's size.
                      const QRect row = f.e().resultsTableView->visualRect(f.e().resultsTableView->model()->index(1, 0));
                      QTest::mouseClick(listViewport(f), Qt::LeftButton, {},
                                        ResultsRow::swipeActionRect(row).center());
                  }},
        DeleteWay{"ContextMenu", "delete from swipe",
                  [](ResultsFixture& f) {
                      QMenu* menu = f.screen->showRowMenu(1, QPoint(10, 10));
                      ASSERT_NE(menu, nullptr);
                      const auto actions = menu->actions();
                      // The entry is looked up by its text, so its place in the menu does not
                      // matter.
                      const auto remove = std::find_if(actions.begin(), actions.end(), [](QAction* a) {
                          return a->text() == QStringLiteral("Delete");
                      });
                      ASSERT_NE(remove, actions.end());
                      (*remove)->trigger();
                      // Triggering an action directly does not close the menu, so that is done by
                      // hand.
                      menu->close();
                  }},
        DeleteWay{"DeleteKey", "delete from swipe",
                  [](ResultsFixture& f) {
                      QListView* list = f.e().resultsTableView;
                      list->setCurrentIndex(list->model()->index(1, 0));
                      QTest::keyClick(list, Qt::Key_Delete);
                  }},
        DeleteWay{"LabelPopup", "delete row 1, pathrow: 1",
                  [](ResultsFixture& f) {
                      // The longest way: a click opens the detail, its button opens the label
                      // sheet, and the sheet deletes the record. Both layers have to close, as
                      // both were showing the record that is gone.
                      QTest::mouseClick(listViewport(f), Qt::LeftButton, {}, rowCentre(f, 1));
                      ASSERT_EQ(f.screen->detailRow(), 1);
                      QTest::mouseClick(f.e().detailView->elements().buttonLabels, Qt::LeftButton);
                      ASSERT_TRUE(f.screen->isLabelPopupOpen());
                      ASSERT_EQ(f.screen->resultsCurrentSelectedRow(), 1);
                      QTest::mouseClick(f.e().resultsTableViewForLabels->deleteButton(), Qt::LeftButton);
                      EXPECT_FALSE(f.screen->isLabelPopupOpen());
                      EXPECT_FALSE(f.screen->isDetailOpen()); // the record it showed is gone
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResultsListTest, ATapElsewhereTakesASwipeBackWithoutDeleting)
{
    ResultsFixture f(abc());
    // Row 0 is swiped and the tap falls on row 2, so it hits neither the swiped row nor its delete
    // area.
    f.screen->swipeRow(0);
    QTest::mouseClick(listViewport(f), Qt::LeftButton, {}, rowCentre(f, 2));
    EXPECT_EQ(f.screen->swipedRow(), -1);
    EXPECT_FALSE(f.screen->isLabelPopupOpen()); // that tap only put the row back
    EXPECT_EQ(f.stored().size(), 3u);
}

struct LabelCase {
    const char* name;
    // Labels set before the test. The numbers are positions in the sheet: 3 and 4 are training
    // before and after, 5 and 6 are sleep before and after.
    std::vector<int> initial;
    // Rows tapped in this order. Setting one half of a pair clears the other half, while 0, 1 and
    // 2 combine freely with everything.
    std::vector<int> taps;
    // The expected state of every label, indexed by its number.
    std::vector<bool> flags;
    const char* names;
};

class LabelPopupTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelPopupTest, TogglesFlagsAndKeepsThePairsApart)
{
    const LabelCase& c = GetParam();
    // The second record is the newer one, so it is row 0 in the list and stored[1] in the store.
    // The first carries no labels and shows whether a tap reaches the wrong record.
    ResultsFixture f({record(70, 98, daysBefore(2)), record(71, 97, daysBefore(1), c.initial)});
    QTest::mouseClick(listViewport(f), Qt::LeftButton, {}, rowCentre(f, 0));
    QTest::mouseClick(f.e().detailView->elements().buttonLabels, Qt::LeftButton);
    settle(f.screen.get());
    ASSERT_TRUE(f.screen->isLabelPopupOpen());
    EXPECT_TRUE(f.e().resultsTableViewForLabels->isVisible());
    for (int label : c.initial)
        EXPECT_TRUE(f.e().resultsTableViewForLabels->cell(label)->hasCheckmark()) << label;

    for (int row : c.taps)
        QTest::mouseClick(f.e().resultsTableViewForLabels->cell(row), Qt::LeftButton);

    // Read while the sheet is still open: each tap is stored at once and does not wait for the
    // sheet to close.
    const std::vector<history::MeasurementRecord> stored = f.stored();
    ASSERT_EQ(stored.size(), 2u);
    // Flag and checkmark are compared separately, because a tap could change the stored record and
    // leave the sheet behind, above all for the half of a pair that is cleared without being
    // tapped.
    for (int label = 0; label < history::kLabelCount; ++label) {
        const bool expected = c.flags[static_cast<std::size_t>(label)];
        EXPECT_EQ(stored[1].hasLabel(label), expected) << "flag " << label;
        EXPECT_EQ(f.e().resultsTableViewForLabels->cell(label)->hasCheckmark(), expected) << "checkmark " << label;
        EXPECT_FALSE(stored[0].hasLabel(label)) << "other record, flag " << label;
    }
    EXPECT_EQ(f.screen->rowAt(0).labelNames, QString::fromLatin1(c.names));
    // The detail under the sheet names them too.
    EXPECT_EQ(f.e().detailView->elements().labelLabels->text(), QString::fromLatin1(c.names));
}

// Two cases hold the pair rule in each direction for training, two for sleep. In the last one, 0
// starts set and is cleared by its tap, while 4 is set and cleared again, so nothing is left and
// the names are empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPopupTest,
    ::testing::Values(
        LabelCase{"TrainingAfterClearsBefore", {3}, {4}, {false, false, false, false, true, false, false}, "Training (After)"},
        LabelCase{"TrainingBeforeClearsAfter", {4}, {3}, {false, false, false, true, false, false, false}, "Training (Before)"},
        LabelCase{"SleepAfterClearsBefore", {5}, {6}, {false, false, false, false, false, false, true}, "Sleep (After)"},
        LabelCase{"SleepBeforeClearsAfter", {6}, {5}, {false, false, false, false, false, true, false}, "Sleep (Before)"},
        LabelCase{"FreeLabelsCombine", {}, {0, 1, 2}, {true, true, true, false, false, false, false},
                  "Resting, Active, Working"},
        LabelCase{"PairsOfDifferentKindsCombine", {3}, {6}, {false, false, false, true, false, false, true},
                  "Training (Before), Sleep (After)"},
        LabelCase{"ASecondTapClears", {0}, {0, 4, 4}, {false, false, false, false, false, false, false}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResultsListTest, TheLabelPopupClosesFromItsControlAndFromTheDimLayer)
{
    ResultsFixture f(abc());
    // Both ways run on the same screen, so the second round also shows that the sheet can be
    // opened again after the first was closed.
    for (const auto& close : std::vector<std::function<void()>>{
             [&] { QTest::mouseClick(f.e().resultsTableViewForLabels->closeButton(), Qt::LeftButton); },
             [&] { QTest::mouseClick(f.e().dimView, Qt::LeftButton, {}, QPoint(20, 620)); }}) {
        // Opens the label sheet directly, without the detail in between.
        f.screen->didSelectRow(1);
        settle(f.screen.get());
        ASSERT_TRUE(f.e().dimView->isVisible());
        close();
        settle(f.screen.get());
        EXPECT_FALSE(f.screen->isLabelPopupOpen());
        EXPECT_FALSE(f.e().dimView->isVisible());
        EXPECT_FALSE(f.e().resultsTableViewForLabels->isVisible());
    }
    EXPECT_EQ(f.stored().size(), 3u);
}

TEST(ResultsEditTest, AllNoneAndTheToolbar)
{
    ResultsFixture f(abc());
    LogCapture log(platform::foundation::LogLevel::Debug);
    // The toolbar is placed relative to the screen's height: at y = h it lies just below the lower
    // edge, out of sight, and at h - 44 it is fully shown.
    const int h = f.screen->height();
    QTest::mouseClick(f.e().buttonEdit, Qt::LeftButton);
    EXPECT_TRUE(f.screen->isEditing());
    EXPECT_EQ(f.e().buttonEdit->text(), QStringLiteral("Done"));
    EXPECT_EQ(f.e().buttonResultsEditAllOrNone->text(), QStringLiteral("All"));
    EXPECT_TRUE(f.e().buttonResultsEditAllOrNone->isVisible());
    // Close gives way to All while editing, so the screen cannot be closed from there in the
    // middle of a selection.
    EXPECT_FALSE(f.e().buttonClose->isVisible());
    EXPECT_FALSE(f.screen->isBottomToolbarShown());
    EXPECT_EQ(f.e().resultsToolbar->y(), h);

    QTest::mouseClick(f.e().buttonResultsEditAllOrNone, Qt::LeftButton);
    settle(f.screen.get());
    EXPECT_EQ(f.screen->selectedRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.e().buttonResultsEditAllOrNone->text(), QStringLiteral("None"));
    EXPECT_TRUE(f.screen->isBottomToolbarShown());
    EXPECT_EQ(f.e().resultsToolbar->y(), h - 44);
    // The list gives up the toolbar's 44 pixels as well as the navigation bar, so the last row is
    // not hidden behind the toolbar. Both come back when the selection is emptied.
    EXPECT_EQ(f.e().resultsTableView->height(), h - NavigationBar::kHeight - 44);

    QTest::mouseClick(f.e().buttonResultsEditAllOrNone, Qt::LeftButton);
    settle(f.screen.get());
    EXPECT_TRUE(f.screen->selectedRows().empty());
    EXPECT_EQ(f.e().buttonResultsEditAllOrNone->text(), QStringLiteral("All"));
    EXPECT_FALSE(f.screen->isBottomToolbarShown());
    EXPECT_EQ(f.e().resultsToolbar->y(), h);
    EXPECT_EQ(f.e().resultsTableView->height(), h - NavigationBar::kHeight);

    // After "All", leaving and coming back starts at "All" again.
    QTest::mouseClick(f.e().buttonResultsEditAllOrNone, Qt::LeftButton);
    // Done is pressed while all rows are selected and the button reads "None". That state must not
    // survive, or the next "All" would clear a selection that no longer exists.
    QTest::mouseClick(f.e().buttonEdit, Qt::LeftButton);
    settle(f.screen.get());
    EXPECT_FALSE(f.screen->isEditing());
    EXPECT_TRUE(f.e().buttonClose->isVisible());
    EXPECT_FALSE(f.screen->isBottomToolbarShown());
    QTest::mouseClick(f.e().buttonEdit, Qt::LeftButton);
    EXPECT_EQ(f.e().buttonResultsEditAllOrNone->text(), QStringLiteral("All"));
    EXPECT_FALSE(f.screen->resultsEditIsShowingAll());
    // The click selects all three rows, so the button's text and what it does have both started
    // afresh.
    QTest::mouseClick(f.e().buttonResultsEditAllOrNone, Qt::LeftButton);
    EXPECT_EQ(f.screen->selectedRows().size(), 3u);
    // Edit mode was entered twice and left once, and each change is logged once.
    EXPECT_EQ(log->count("setEditing 1"), 2u);
    EXPECT_EQ(log->count("setEditing 0"), 1u);
}

TEST(ResultsEditTest, SelectingRowsByMouseShowsAndHidesTheToolbar)
{
    ResultsFixture f(abc());
    f.screen->setEditing(true);
    // In edit mode a click switches a row's selection: the first one selects row 2 and brings the
    // toolbar, the same click again deselects it and takes the toolbar away.
    QTest::mouseClick(listViewport(f), Qt::LeftButton, {}, rowCentre(f, 2));
    settle(f.screen.get());
    EXPECT_EQ(f.screen->selectedRows(), std::vector<int>{2});
    EXPECT_TRUE(f.screen->isBottomToolbarShown());
    EXPECT_FALSE(f.screen->isLabelPopupOpen()); // no pop-up in edit mode
    QTest::mouseClick(listViewport(f), Qt::LeftButton, {}, rowCentre(f, 2));
    settle(f.screen.get());
    EXPECT_TRUE(f.screen->selectedRows().empty());
    EXPECT_FALSE(f.screen->isBottomToolbarShown());
    // Swipes are off in edit mode.
    f.screen->swipeRow(1);
    EXPECT_EQ(f.screen->swipedRow(), -1);
}

TEST(ResultsEditTest, TrashRemovesExactlyTheSelectedPositions)
{
    // B and its twin have the same content; only the selected one goes.
    const history::MeasurementRecord twin = record(62, 96, daysBefore(2));
    ResultsFixture f({record(61, 95, daysBefore(3)), twin, twin, record(63, 97, daysBefore(1))});
    LogCapture log(platform::foundation::LogLevel::Debug);
    f.screen->setEditing(true);
    // Stored as A, twin, twin, C and shown in reverse, the rows are 0 for C, 1 and 2 for the
    // twins, and 3 for A.
    f.screen->setRowSelected(1, true); // the newer twin
    f.screen->setRowSelected(3, true); // A
    QTest::mouseClick(f.e().buttonTrash, Qt::LeftButton);
    settle(f.screen.get());
    EXPECT_EQ(f.e().undoBar->messageLabel()->text(), QStringLiteral("2 measurements deleted"));
    letTheUndoMomentPass(f);
    // One twin is left beside C. A removal by content would leave 63 alone.
    EXPECT_EQ(heartratesOf(f.stored()), (std::vector<double>{62, 63}));
    EXPECT_EQ(f.shownHeartrates(), (std::vector<double>{63, 62}));
    // Trash also ends edit mode, so the row numbers of the old selection are not used again on the
    // shortened list.
    EXPECT_FALSE(f.screen->isEditing());
    EXPECT_FALSE(f.screen->isBottomToolbarShown());
    EXPECT_EQ(log->count("click trash"), 1u);
}

// Undoing several rows at once puts each back at its place, twins included.
TEST(ResultsUndoTest, TrashThenCtrlZRestoresTheOrder)
{
    const history::MeasurementRecord twin = record(62, 96, daysBefore(2));
    ResultsFixture f({record(61, 95, daysBefore(3)), twin, twin, record(63, 97, daysBefore(1))});
    f.screen->setEditing(true);
    // C at row 0 and the older twin at row 2 go; the rows that stay, the other twin and A, lie
    // between and after them.
    f.screen->setRowSelected(0, true);
    f.screen->setRowSelected(2, true);
    f.screen->clickTrash();
    settle(f.screen.get());
    EXPECT_EQ(f.shownHeartrates(), (std::vector<double>{62, 61}));
    QTest::keyClick(f.e().resultsTableView, Qt::Key_Z, Qt::ControlModifier);
    settle(f.screen.get());
    // Both records must return to their old places, 0 and 2. Adding them back at the top would
    // give 63, 62, 62, 61 only by luck of the twins, so the full order is compared.
    EXPECT_EQ(f.shownHeartrates(), (std::vector<double>{63, 62, 62, 61}));
    EXPECT_FALSE(f.screen->isUndoOffered());
    // The store was never written here, so all four records are still in it, twins included.
    EXPECT_EQ(f.stored().size(), 4u);
}

// The moment ends early, and the deletion is written, whenever the screen
// stops showing it: another deletion, the charts, closing, or the screen going.
struct UndoEnd {
    const char* name;
    // What ends the moment. It may destroy the screen, so after it the test reads only the store.
    std::function<void(ResultsFixture&)> end;
    std::vector<double> stored;
};

class UndoEndTest : public ::testing::TestWithParam<UndoEnd> {};

TEST_P(UndoEndTest, WritesTheDeletion)
{
    ResultsFixture f(abc());
    // C is deleted in every case, so the common result is a store holding 61 and 62.
    f.screen->deleteFromSwipe(0); // C
    settle(f.screen.get());
    GetParam().end(f);
    EXPECT_EQ(heartratesOf(f.stored()), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, UndoEndTest,
    ::testing::Values(UndoEnd{"AnotherDeletion",
                              [](ResultsFixture& f) {
                                  // A second deletion commits the first one at once and opens a
                                  // new moment for B. The store then lacks C but still has B.
                                  f.screen->deleteFromSwipe(0); // B, now on top
                                  settle(f.screen.get());
                                  EXPECT_EQ(heartratesOf(f.stored()), (std::vector<double>{61, 62}));
                                  EXPECT_EQ(f.e().undoBar->messageLabel()->text(),
                                            QStringLiteral("Measurement deleted"));
                                  // Undo reaches back one deletion and no further: C is already
                                  // written and stays gone, which leaves the same stored result as
                                  // the other cases.
                                  f.screen->undoDeletion(); // brings back B only
                                  EXPECT_EQ(f.shownHeartrates(), (std::vector<double>{62, 61}));
                              },
                              {61, 62}},
                      UndoEnd{"Chart", [](ResultsFixture& f) { f.screen->showChart(); }, {61, 62}},
                      UndoEnd{"Close", [](ResultsFixture& f) { f.screen->buttonCloseTap(); }, {61, 62}},
                      UndoEnd{"ScreenDestroyed", [](ResultsFixture& f) { f.screen.reset(); }, {61, 62}}),
    [](const auto& info) { return std::string(info.param.name); });

// A reload while a deletion waits (another program changed a record) does
// not bring the deleted row back, and the deletion still happens.
TEST(ResultsUndoTest, AReloadKeepsTheWaitingDeletionOut)
{
    ResultsFixture f(abc());
    f.screen->deleteFromSwipe(2); // A
    ASSERT_EQ(history::HistoryStore(f.defaults()).remove({abc()[2]}), history::HistoryEdit::Done); // C, elsewhere
    // Row 0 still shows C, which the store has lost. The label tap below fails for that reason,
    // and the failure is what makes the screen read the store again.
    f.screen->didSelectRow(0);                                             // C, as shown
    f.screen->tapLabelRow(0);
    settle(f.screen.get());
    ASSERT_EQ(f.alerts.okAlerts.size(), 1u);
    // A is still stored at this point but waits for deletion, so the reload has to leave it out;
    // only B is shown.
    EXPECT_EQ(f.shownHeartrates(), (std::vector<double>{62}));
    letTheUndoMomentPass(f);
    // The waiting deletion of A survived the reload and is carried out now.
    EXPECT_EQ(heartratesOf(f.stored()), (std::vector<double>{62}));
}

// The share sheet, and what each of its mails holds.
class ResultsMailTest : public ::testing::Test {
protected:
    // Rows 0 and 1 are selected: 63 bpm with 97 %, and a record without a heart rate but with 96
    // %. The oldest, 61 bpm, is not selected and must not turn up in any mail or file.
    ResultsMailTest() : f({record(61, 95, daysBefore(3)), record(0, 96, daysBefore(2)), record(63, 97, daysBefore(1))})
    {
        f.screen->setEditing(true);
        f.screen->setRowSelected(0, true);
        f.screen->setRowSelected(1, true);
    }

    // Opens the share sheet and picks an action by its title. The checks come after settle, when
    // the choice has taken effect.
    void choose(const char* title)
    {
        f.screen->clickShare();
        platform::ui::ActionSheet* sheet = f.screen->shareSheet();
        ASSERT_NE(sheet, nullptr);
        clickAction(*sheet, title);
        settle(f.screen.get());
    }

    ResultsFixture f;
};

TEST_F(ResultsMailTest, TheSheetOffersCancelTheTwoMailsAndFhir)
{
    f.screen->clickShare();
    platform::ui::ActionSheet* sheet = f.screen->shareSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->actions().size(), 4u);
    EXPECT_EQ(sheet->actions()[0].title, QStringLiteral("Cancel"));
    EXPECT_EQ(sheet->actions()[0].style, platform::ui::ActionSheet::Style::Cancel);
    EXPECT_EQ(sheet->actions()[1].title, QStringLiteral("Email (text)"));
    EXPECT_EQ(sheet->actions()[2].title, QStringLiteral("Email (csv)"));
    EXPECT_EQ(sheet->actions()[3].title, QStringLiteral("FHIR (JSON)"));
    EXPECT_TRUE(sheet->title().isEmpty());
    // The first button belongs to the Cancel action; it must close the sheet without composing
    // anything.
    QTest::mouseClick(sheet->buttons()[0], Qt::LeftButton);
    settle(f.screen.get());
    EXPECT_TRUE(f.mail.composed.empty());
    EXPECT_EQ(f.screen->shareSheet(), nullptr);
}

TEST_F(ResultsMailTest, CsvMailOfTwoRowsHasThreeLines)
{
    choose("Email (csv)");
    ASSERT_EQ(f.mail.composed.size(), 1u);
    // The message is built as MIME text and parsed back, so the checks apply to what a mail
    // program would receive and not to the fields it was built from.
    const auto parsed = parseMimeWithPython(platform::mail::buildMimeMessage(f.mail.composed[0]));
    EXPECT_EQ(parsed["subject"], "Lumitra data");
    ASSERT_EQ(parsed["parts"].size(), 2u);
    EXPECT_EQ(parsed["parts"][0]["content_type"], "text/html");
    EXPECT_NE(parsed["parts"][0]["text"].get<std::string>().find(">the Lumitra download page</a>."), std::string::npos);
    EXPECT_EQ(parsed["parts"][1]["content_type"], "text/csv");
    EXPECT_EQ(parsed["parts"][1]["filename"], "lumitra-data-20240320.csv");
    // A header and the two selected rows, newest first, with no line break after the last. The
    // missing heart rate is written as 0 here, not as the dashes the list shows.
    EXPECT_EQ(parsed["parts"][1]["text"], "Date,Heart Rate,Saturation\n"
                                          "2024-03-19 15:30:00,63,97\n"
                                          "2024-03-18 15:30:00,0,96");
}

// The FHIR choice, to a file or a mail, of the two selected rows.
class ResultsFhirTest : public ResultsMailTest {
protected:
    // FHIR takes two sheets: the share sheet leads to a second one that asks where the data go.
    // The second exists only after the first choice has settled.
    void chooseFhir(const char* title)
    {
        choose("FHIR (JSON)");
        platform::ui::ActionSheet* sheet = f.screen->fhirSheet();
        ASSERT_NE(sheet, nullptr);
        clickAction(*sheet, title);
        settle(f.screen.get());
    }
    // Lists the first code of each Observation in the bundle's order and passes over other
    // resource types, so the result shows which readings were exported and in what order.
    static std::vector<std::string> loincCodes(const nlohmann::json& bundle)
    {
        std::vector<std::string> codes;
        for (const auto& entry : bundle["entry"])
            if (entry["resource"]["resourceType"] == "Observation")
                codes.push_back(entry["resource"]["code"]["coding"][0]["code"]);
        return codes;
    }

    testing::TemporaryDirectory folder;
};

TEST_F(ResultsFhirTest, SavedToTheChosenFile)
{
    const auto file = folder.path() / "chosen.json";
    // The fixture's file chooser returns this answer without a dialog and records the request,
    // which is checked below.
    f.files.answer = file.string();
    chooseFhir("Save to a file");
    ASSERT_EQ(f.files.asked.size(), 1u);
    EXPECT_EQ(f.files.asked[0].purpose, platform::ui::FileChooser::Request::Purpose::Save);
    EXPECT_EQ(f.files.asked[0].suggestedName, "lumitra-data-20240320.fhir.json");
    std::ifstream in(file);
    ASSERT_TRUE(in) << "nothing saved";
    const auto bundle = nlohmann::json::parse(in);
    // Three codes for two records: heart rate and saturation for the first, saturation alone for
    // the second. A heart rate of 0 is left out altogether, unlike in the CSV.
    EXPECT_EQ(loincCodes(bundle), (std::vector<std::string>{"8867-4", "59408-5", "59408-5"}))
        << "63 bpm with 97 %, then 96 % alone";
    ASSERT_EQ(f.alerts.okAlerts.size(), 1u);
    EXPECT_EQ(f.alerts.okAlerts[0].title, "Saved");

    f.alerts.okAlerts.clear();
    // The folder does not exist, so the file cannot be opened for writing, and the user must be
    // told that nothing was saved.
    f.files.answer = (folder.path() / "no-folder" / "x.json").string();
    chooseFhir("Save to a file");
    ASSERT_EQ(f.alerts.okAlerts.size(), 1u);
    EXPECT_EQ(f.alerts.okAlerts[0].title, "Not saved");

    f.alerts.okAlerts.clear();
    // An answer without a value is a cancelled dialog. It must bring neither "Saved" nor "Not
    // saved".
    f.files.answer.reset();
    chooseFhir("Save to a file");
    EXPECT_TRUE(f.alerts.okAlerts.empty()) << "cancelled: nothing to say";
}

TEST_F(ResultsFhirTest, AttachedToAMail)
{
    chooseFhir("Attach to a mail");
    ASSERT_EQ(f.mail.composed.size(), 1u);
    const platform::mail::MailMessage& mail = f.mail.composed[0];
    EXPECT_EQ(mail.subject, "Lumitra data");
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].mimeType, "application/fhir+json");
    EXPECT_EQ(mail.attachments[0].fileName, "lumitra-data-20240320.fhir.json");
    // The attachment is parsed and gives the same codes as the saved file, so both ways export the
    // same two rows.
    EXPECT_EQ(loincCodes(nlohmann::json::parse(mail.attachments[0].data)),
              (std::vector<std::string>{"8867-4", "59408-5", "59408-5"}));
}

TEST_F(ResultsMailTest, TextMailHasTheLinesInTheBody)
{
    choose("Email (text)");
    ASSERT_EQ(f.mail.composed.size(), 1u);
    const platform::mail::MailMessage& mail = f.mail.composed[0];
    EXPECT_TRUE(mail.bodyIsHTML);
    EXPECT_TRUE(mail.attachments.empty());
    EXPECT_TRUE(mail.toRecipients.empty());
    // The lines match the CSV mail's, joined by <br> inside one paragraph and with none after the
    // last, since the body is HTML and plain line breaks would run together.
    EXPECT_NE(mail.body.find("</p><p>Date,Heart Rate,Saturation<br>2024-03-19 15:30:00,63,97<br>"
                             "2024-03-18 15:30:00,0,96</p>"),
              std::string::npos)
        << mail.body;
}

TEST_F(ResultsMailTest, WithoutMailOnTheMachineSavingIsOfferedAndNothingIsComposed)
{
    f.mail.canSend = false;
    for (const char* choice : {"Email (text)", "Email (csv)"}) {
        // Cleared in each round, so popups[0] belongs to the choice just made and not to the one
        // before.
        f.alerts.popups.clear();
        choose(choice);
        ASSERT_EQ(f.alerts.popups.size(), 1u) << choice;
        EXPECT_EQ(f.alerts.popups[0].kind, platform::ui::PopupKind::Warning);
        EXPECT_EQ(f.alerts.popups[0].subtitle, MailFallback::kNoMailProgram);
        // The popup must carry one button, the way to save instead; without it the user would
        // reach a dead end.
        ASSERT_EQ(f.alerts.popups[0].buttons.size(), 1u) << "saving is offered instead";
    }
    EXPECT_TRUE(f.mail.composed.empty());
}

TEST_F(ResultsMailTest, EveryResultIsLogged)
{
    struct Case {
        platform::mail::MailComposeResult result;
        const char* error;
        const char* line;
    };
    for (const auto& c : {Case{platform::mail::MailComposeResult::Cancelled, "", "Mail cancelled"},
                          Case{platform::mail::MailComposeResult::Saved, "", "Mail saved"}, Case{platform::mail::MailComposeResult::Sent, "", "Mail sent"},
                          Case{platform::mail::MailComposeResult::Failed, "disk full", "Mail sent failure: disk full"}}) {
        // Completions from the round before are dropped, so the one at index 0 belongs to this
        // mail.
        f.mail.completions.clear();
        choose("Email (csv)");
        ASSERT_EQ(f.mail.completions.size(), 1u);
        // Capturing starts after the mail is composed, so the exact comparison below sees nothing
        // but what the completion logs.
        LogCapture log(platform::foundation::LogLevel::Debug);
        // The test itself plays the mail program and reports the result. The error text appears in
        // the log line only for a failure.
        f.mail.completions[0](c.result, c.error);
        EXPECT_EQ(log->lines(), std::vector<std::string>{c.line});
    }
}

// A screen that stands in for the measurement screen at the bottom.
class RootScreen final : public platform::ui::ScreenController {
public:
    // The name matches the initial screen set in the test's layout, and the factory there compares
    // against it to decide when to build this class.
    RootScreen() : platform::ui::ScreenController(QStringLiteral("ResultsTestRoot")) {}
};

TEST(ResultsNavigationTest, TheLayoutsTransitionsReachBothScreens)
{
    StoredHistory history(abc());
    // Capturing starts before any screen exists, so the counts below cover the whole life of the
    // results screen.
    LogCapture log(platform::foundation::LogLevel::Debug);
    lifecycle::AppContext context;
    // The data directory is set before any screen is built from the context, so the results screen
    // finds the three stored records.
    context.setDataDirectory(history.dataDirectory());
    platform::ui::ScreenLayout layout = MainLayout::layout();
    // Only the initial screen of the real layout is replaced; the transitions to the results and
    // the charts are the application's own.
    layout.initialScreen = QStringLiteral("ResultsTestRoot");
    platform::ui::ScreenNavigator window(layout, [&](const QString& identifier) -> platform::ui::ScreenController* {
        if (identifier == layout.initialScreen)
            return new RootScreen;
        return applicationScreens().instantiate(identifier, context);
    });
    window.resize(375, 667);
    platform::ui::ScreenController* root = window.showInitialScreen();
    ASSERT_NE(root, nullptr);
    window.show();

    root->runTransition(QStringLiteral("results"));
    // The cast checks that the transition led to the real results screen; any other screen on top
    // would give a null pointer.
    auto* results = dynamic_cast<ResultsScreen*>(window.topScreen());
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->data().size(), 3u);
    EXPECT_EQ(log->count("ResultsView: didload"), 1u);
    EXPECT_EQ(log->count("Results: about to show"), 1u);

    QTest::mouseClick(results->elements().buttonChart, Qt::LeftButton);
    EXPECT_NE(dynamic_cast<ResultsChartScreen*>(window.topScreen()), nullptr);
    EXPECT_EQ(log->count("ResultsView: willDisappear"), 1u);
    window.pop(false);
    // The same object must be on top again. Together with the unchanged "didload" count this shows
    // that the results screen was kept under the charts and not built anew.
    EXPECT_EQ(window.topScreen(), results);
    EXPECT_EQ(log->count("ResultsView: didload"), 1u); // built once

    // Closing takes the results screen off the stack, so the results pointer is not used after
    // this click.
    QTest::mouseClick(results->elements().buttonClose, Qt::LeftButton);
    EXPECT_EQ(window.topScreen(), root);
    // Settles the window before it and the context are destroyed at the end of the test.
    settle(&window);
}

} // namespace
} // namespace lumitra::app
