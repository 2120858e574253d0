// The window's menus: each action reaches its screen or does its work, with
// the file dialogs answered by the test.
#include "testing/qt/QtTestSupport.h"

#include "app/ApplicationMenu.h"
#include "app/DesktopWorkspace.h"
#include "app/measurement/MeasurementScreen.h"
#include "app/results/ResultsScreen.h"
#include "app/shared/MainLayout.h"
#include "app/shared/ScreenRegistry.h"
#include "app/support/AboutScreen.h"
#include "app/support/FaqScreen.h"
#include "app/support/InfoScreenNames.h"
#include "app/support/IntroScreen.h"
#include "exchange/HistoryFileReader.h"
#include "exchange/HistoryJsonExport.h"
#include "history/HistoryStore.h"
#include "platform/foundation/TextFile.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "testing/FileChooserStandIn.h"
#include "testing/HistoryRecords.h"
#include "testing/TemporaryDirectory.h"
#include "testing/qt/InfoScreenFixture.h"

#include <QListView>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <fstream>

namespace lumitra::app {
namespace {

using testing::measurementRecord;
using testing::settle;
using testing::storedRecords;

// A fixed moment, so the expected dates do not depend on when the tests run; store() spaces its
// records from here.
const platform::foundation::Instant kDate = platform::foundation::instantFromMicroseconds(1710945000000000);

// Runs the installed menus against a workspace with the application's own screens, apart from the
// measurement's. Tests trigger entries by object name, then look at the screen in front, the
// stored records, or the alerts and file requests that were collected.
class ApplicationMenuTest : public testing::InfoScreenTest {
protected:
    void SetUp() override
    {
        InfoScreenTest::SetUp();
        context.setFileChooser(files);
        // At this width the screens share one stack; tests that need panes side by side call
        // widen().
        workspace.resize(375, 667);
        ASSERT_NE(workspace.start(context.defaults()), nullptr);
        workspace.show();
        installApplicationMenu(bar, workspace, context);
    }

    // Titles are compared with their ampersand, as in "&File". A title that is not in the bar
    // gives null.
    QMenu* menu(const QString& title)
    {
        for (QAction* entry : bar.actions())
            if (entry->text() == title)
                return entry->menu();
        return nullptr;
    }
    // Triggers the action as a click in its open menu does: the menu says
    // first what is possible now.
    bool trigger(const QString& menuTitle, const char* name)
    {
        QMenu* entries = menu(menuTitle);
        if (!entries) {
            ADD_FAILURE() << "no menu " << menuTitle.toStdString();
            return false;
        }
        auto* action = entries->findChild<QAction*>(QString::fromLatin1(name));
        if (!action) {
            ADD_FAILURE() << "no action " << name;
            return false;
        }
        emit entries->aboutToShow();
        // A disabled entry gives false without failing the test, so callers can expect it with
        // EXPECT_FALSE. A missing menu or action also gives false but records a failure, so a
        // misspelt name cannot pass for a disabled entry.
        if (!action->isEnabled())
            return false;
        action->trigger();
        // Settled before returning, so that callers can check the screen in front straight away.
        settle(&navigator);
        return true;
    }
    // Looks at the main navigator only; what a pane beside it shows has to be read from that
    // pane's own navigator. Empty when there is no screen.
    std::string front() const
    {
        const platform::ui::ScreenController* screen = navigator.topScreen();
        return screen ? screen->identifier().toStdString() : std::string();
    }
    // Null when the screen in front is not the results list, so callers check it before use.
    ResultsScreen* results() { return qobject_cast<ResultsScreen*>(navigator.topScreen()); }
    void widen(int width)
    {
        workspace.resize(width, 800);
        settle(&workspace);
    }
    // Records are a day apart, oldest first: {60, 70} puts 60 at kDate and 70 a day later. The
    // list shows the newest first, so 70 is then row 0. The day count starts again at kDate with
    // each call.
    void store(std::initializer_list<double> heartrates)
    {
        int day = 0;
        for (double heartrate : heartrates)
            history::HistoryStore(context.defaults()).append(measurementRecord(heartrate, 97, kDate + std::chrono::hours(24 * day++)));
    }

    // The application's screens, with a plain one for the measurement's.
    ScreenRegistry registry = applicationScreens();
    // Members are destroyed in reverse order, so the registry this lambda reads must stay declared
    // above the workspace.
    DesktopWorkspace workspace{[this](const QString& identifier) -> platform::ui::ScreenController* {
        // The plain screen keeps the measurement's identifier, so front() and the menus can still
        // recognise it.
        if (identifier == QLatin1String(MeasurementScreen::kIdentifier))
            return new platform::ui::ScreenController(identifier);
        return registry.instantiate(identifier, context);
    }, context.colours()};
    // Bound to a part of the workspace, so it has to be declared after it.
    platform::ui::ScreenNavigator& navigator = workspace.screens();
    QMenuBar bar;
    // Shared with the context, so answers set here by a test reach the dialogs the menus open.
    std::shared_ptr<testing::FileChooserStandIn> files = std::make_shared<testing::FileChooserStandIn>();
    testing::TemporaryDirectory folder;
};

TEST_F(ApplicationMenuTest, EachMenuHasItsEntriesInOrder)
{
    // An empty text in the entries stands for a separator.
    const struct {
        const char* menu;
        std::vector<const char*> entries;
    } cases[] = {
        {"&File", {"&Export…", "&Import…", "", "&Back up…", "&Restore…", "", "&Quit"}},
        {"&Edit", {"&Undo", "", "&Delete", "&Labels…", "", "&Preferences…"}},
        {"&View", {"&Measure", "&History", "&Charts"}},
        {"&Help", {"&FAQ", "&How it works", "", "&About Lumitra"}},
    };
    std::vector<QString> titles;
    for (QAction* entry : bar.actions())
        titles.push_back(entry->text());
    EXPECT_EQ(titles, (std::vector<QString>{"&File", "&Edit", "&View", "&Help"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        QMenu* entries = menu(QString::fromUtf8(c.menu));
        ASSERT_NE(entries, nullptr);
        std::vector<QString> shown;
        // Separators become a null QString, which Qt compares equal to the empty text expected for
        // them.
        for (QAction* action : entries->actions())
            shown.push_back(action->isSeparator() ? QString() : action->text());
        std::vector<QString> expected;
        for (const char* entry : c.entries)
            expected.push_back(QString::fromUtf8(entry));
        EXPECT_EQ(shown, expected);
    }
    // Undo and Delete are compared with Qt's standard keys, which depend on the platform; the
    // others are fixed combinations.
    const struct {
        const char* name;
        QKeySequence keys;
    } keys[] = {{"actionQuit", QKeySequence(Qt::CTRL | Qt::Key_Q)}, {"actionUndo", QKeySequence(QKeySequence::Undo)},
                {"actionDelete", QKeySequence(QKeySequence::Delete)}, {"actionFAQ", QKeySequence(Qt::Key_F1)},
                {"actionHistory", QKeySequence(Qt::CTRL | Qt::Key_2)}};
    for (const auto& k : keys) {
        // The search from the bar goes down through its menus, so the test need not say which menu
        // holds the action.
        auto* action = bar.findChild<QAction*>(QString::fromLatin1(k.name));
        ASSERT_NE(action, nullptr) << k.name;
        EXPECT_EQ(action->shortcut(), k.keys) << k.name;
    }
}

TEST_F(ApplicationMenuTest, ViewReachesEachScreenFromWhereverTheUserIs)
{
    const std::string measure = MeasurementScreen::kIdentifier;
    const std::string history = MainLayout::kResultsScreen;
    const std::string charts = MainLayout::kChartScreen;
    // The steps run in sequence, each from where the last one ended. The measurement is at depth
    // 1, the history at 2 and the charts at 3. Choosing the history again leaves 2, going back to
    // it from the charts drops 3 to 2, and going from the measurement straight to the charts puts
    // the history in between, again 3.
    const struct {
        const char* action;
        std::string screen;
        size_t stack;
    } steps[] = {
        {"actionHistory", history, 2}, {"actionHistory", history, 2}, {"actionCharts", charts, 3},
        {"actionHistory", history, 2}, {"actionMeasure", measure, 1}, {"actionCharts", charts, 3},
        {"actionMeasure", measure, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        // Asserted, not just expected, because a step that did not run would make the later ones
        // start from the wrong screen.
        ASSERT_TRUE(trigger(QStringLiteral("&View"), step.action));
        EXPECT_EQ(front(), step.screen);
        EXPECT_EQ(navigator.stack().size(), step.stack) << "no screen twice on the stack";
    }

    // A page over the screens closes on the way.
    ASSERT_TRUE(trigger(QStringLiteral("&Help"), "actionFAQ"));
    EXPECT_EQ(front(), FaqScreen::kIdentifier);
    ASSERT_TRUE(trigger(QStringLiteral("&View"), "actionHistory"));
    EXPECT_EQ(front(), history);
    // The page must be gone from the modals, not merely have the history in front of it.
    EXPECT_TRUE(navigator.modals().empty());
}

TEST_F(ApplicationMenuTest, OnAWideWindowViewAndEditReachThePanesBeside)
{
    // Two records, so that one is left to compare after the deletion.
    store({60, 70});
    // Exactly the threshold width, which must already count as wide enough.
    widen(DesktopWorkspace::kHistoryBesideWidth);
    ASSERT_EQ(workspace.arrangement(), DesktopWorkspace::Arrangement::HistoryBeside);
    // The history's pane has a navigator of its own, apart from the one front() looks at.
    platform::ui::ScreenNavigator* history = workspace.historyScreens();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(trigger(QStringLiteral("&View"), "actionCharts"));
    EXPECT_EQ(history->topScreen()->identifier().toStdString(), MainLayout::kChartScreen) << "in the history's pane";
    EXPECT_EQ(front(), MeasurementScreen::kIdentifier) << "the measurement stays beside";
    ASSERT_TRUE(trigger(QStringLiteral("&View"), "actionHistory"));
    EXPECT_EQ(history->topScreen()->identifier().toStdString(), MainLayout::kResultsScreen);
    // The main stack still has just the measurement, so neither view was pushed over it as on a
    // narrow window.
    EXPECT_EQ(navigator.stack().size(), 1u);

    // Edit works on the list beside the measurement.
    auto* list = qobject_cast<ResultsScreen*>(history->topScreen());
    ASSERT_NE(list, nullptr);
    QListView* rows = list->elements().resultsTableView;
    // Row 0 is the newest record, 70, so deleting it leaves 60 and undoing brings 70 back to the
    // top.
    rows->setCurrentIndex(rows->model()->index(0, 0));
    ASSERT_TRUE(trigger(QStringLiteral("&Edit"), "actionDelete"));
    EXPECT_EQ(testing::heartratesOf(list->data()), std::vector<double>{60});
    ASSERT_TRUE(trigger(QStringLiteral("&Edit"), "actionUndo"));
    EXPECT_EQ(testing::heartratesOf(list->data()), (std::vector<double>{70, 60}));

    widen(DesktopWorkspace::kChartsBesideWidth);
    ASSERT_EQ(workspace.arrangement(), DesktopWorkspace::Arrangement::HistoryAndChartsBeside);
    // With a third pane the same action must leave the history's pane on its list, where at the
    // narrower width it put the charts there.
    ASSERT_TRUE(trigger(QStringLiteral("&View"), "actionCharts"));
    EXPECT_EQ(history->topScreen()->identifier().toStdString(), MainLayout::kResultsScreen) << "the charts have their own pane";
    EXPECT_EQ(front(), MeasurementScreen::kIdentifier);
}

TEST_F(ApplicationMenuTest, TheIntroductionIsNotLeftByTheViewMenu)
{
    navigator.present(navigator.instantiate(QString::fromLatin1(IntroScreen::kIdentifier)), false);
    settle(&navigator);
    for (const char* action : {"actionMeasure", "actionHistory", "actionCharts"}) {
        // trigger() gives false because the entries are disabled while the introduction is in
        // front; the screen is compared as well, to show that nothing moved.
        EXPECT_FALSE(trigger(QStringLiteral("&View"), action)) << action << " is offered";
        EXPECT_EQ(front(), IntroScreen::kIdentifier);
    }
}

TEST_F(ApplicationMenuTest, HelpOpensHowItWorksOnce)
{
    ASSERT_TRUE(trigger(QStringLiteral("&Help"), "actionHowItWorks"));
    EXPECT_EQ(front(), InfoScreenNames::kHowItWorks);
    // The page is already open here, and a second request must not put another copy over it: one
    // modal remains.
    ASSERT_TRUE(trigger(QStringLiteral("&Help"), "actionHowItWorks"));
    EXPECT_EQ(navigator.modals().size(), 1u);
    ASSERT_TRUE(trigger(QStringLiteral("&Help"), "actionAbout"));
    // Checks just the page in front, not how many pages lie beneath it.
    EXPECT_EQ(front(), AboutScreen::kIdentifier);
}

TEST_F(ApplicationMenuTest, ExportWritesTheTypeChosenInTheDialog)
{
    store({71.5, 64.25});
    // The filter is the index of the type chosen in the dialog: 0 for CSV, 1 for JSON and 2 for
    // FHIR. Each file name has the ending that goes with its type.
    const struct {
        size_t filter;
        const char* file;
        const char* format;
    } cases[] = {{0, "mine.csv", "CSV"}, {1, "mine.json", "JSON"}, {2, "mine.fhir.json", "FHIR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        files->answer = (folder.path() / c.file).string();
        files->answerFilter = c.filter;
        // Emptied for each case, so that the single alert expected below belongs to this export.
        alerts->okAlerts.clear();
        ASSERT_TRUE(trigger(QStringLiteral("&File"), "actionExport"));
        ASSERT_FALSE(files->asked.empty());
        EXPECT_EQ(files->asked.back().purpose, platform::ui::FileChooser::Request::Purpose::Save);
        ASSERT_EQ(alerts->okAlerts.size(), 1u);
        EXPECT_EQ(alerts->okAlerts[0].title, "Exported");
        EXPECT_EQ(alerts->okAlerts[0].message, "2 measurements exported to " + *files->answer + ".");
        std::string problem;
        const auto text = platform::foundation::readWholeFile(folder.path() / c.file, problem);
        ASSERT_TRUE(text) << problem;
        // The file is read back with the importer, so the test covers the round trip and the
        // format the reader recognises, not the exact bytes.
        const auto read = exchange::readHistoryFile(*text, context.timeAndPlace().locale);
        EXPECT_EQ(read.format, c.format);
        ASSERT_EQ(read.records.size(), 2u);
        // The exported records run oldest first, unlike the list on screen: 71.5 was stored at
        // kDate, and the second record lies 24 hours later.
        EXPECT_EQ(read.records[0].heartrate, 71.5) << "every digit";
        EXPECT_EQ(read.records[1].date, kDate + std::chrono::hours(24));
    }
    std::string problem;
    // An unreadable file becomes an empty text, so the header check below fails normally instead
    // of throwing on an empty optional.
    const std::string csv = platform::foundation::readWholeFile(folder.path() / "mine.csv", problem).value_or("");
    EXPECT_TRUE(csv.starts_with("Date,Time Zone,Heart Rate,Saturation,Grade,Labels\r\n")) << csv;
}

TEST_F(ApplicationMenuTest, ExportSaysWhyNothingWasWritten)
{
    // Nothing has been stored yet, so the export must stop before it opens a dialog.
    ASSERT_TRUE(trigger(QStringLiteral("&File"), "actionExport"));
    EXPECT_TRUE(files->asked.empty()) << "no file to ask for without measurements";
    ASSERT_EQ(alerts->okAlerts.size(), 1u);
    EXPECT_EQ(alerts->okAlerts[0].title, "Nothing to export");

    store({72});
    alerts->okAlerts.clear();
    // No answer stands for a dialog the user cancelled.
    files->answer.reset();
    ASSERT_TRUE(trigger(QStringLiteral("&File"), "actionExport"));
    EXPECT_TRUE(alerts->okAlerts.empty()) << "cancelled: nothing to say";

    // The folder in this path is never created, so the write has to fail. The alert list is still
    // empty from the cancelled export, which makes the count of one below valid.
    files->answer = (folder.path() / "no-folder" / "mine.csv").string();
    ASSERT_TRUE(trigger(QStringLiteral("&File"), "actionExport"));
    ASSERT_EQ(alerts->okAlerts.size(), 1u);
    EXPECT_EQ(alerts->okAlerts[0].title, "Not exported");
    EXPECT_FALSE(std::filesystem::exists(*files->answer));
}

TEST_F(ApplicationMenuTest, ImportBackUpAndRestoreDoTheirWork)
{
    const auto file = folder.path() / "export.json";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the import reads it.
    std::ofstream(file) << exchange::historyJsonExport({measurementRecord(72, 97, kDate)},
                                                       platform::foundation::DeviceLocale{"en_US", "UTC"});
    files->answer = file.string();
    ASSERT_TRUE(trigger(QStringLiteral("&File"), "actionImport"));
    EXPECT_EQ(testing::heartratesOf(storedRecords(context.defaults())), std::vector<double>{72});

    const auto backup = folder.path() / "mine.backup";
    files->answer = backup.string();
    ASSERT_TRUE(trigger(QStringLiteral("&File"), "actionBackUp"));
    EXPECT_TRUE(std::filesystem::exists(backup));

    // Added after the backup was written, so a real restore has to make this record disappear
    // again.
    store({99});
    ASSERT_TRUE(trigger(QStringLiteral("&File"), "actionRestore"));
    ASSERT_EQ(alerts->popups.size(), 1u) << "asks before it replaces anything";
    // Both records, 72 and 99, are still there while the question is open: nothing is replaced
    // before the user agrees.
    EXPECT_EQ(storedRecords(context.defaults()).size(), 2u);
    ASSERT_TRUE(tap(alerts->popups[0], "Restore", ""));
    // Only the backed-up 72 remains, so restoring replaces the history and does not merge into it.
    EXPECT_EQ(testing::heartratesOf(storedRecords(context.defaults())), std::vector<double>{72});
}

TEST_F(ApplicationMenuTest, EditActsOnTheRecordInFront)
{
    store({60, 70, 80});
    // Records exist, but the measurement is in front, so there is no list or detail for the
    // entries to act on.
    for (const char* action : {"actionUndo", "actionDelete", "actionLabels"})
        EXPECT_FALSE(trigger(QStringLiteral("&Edit"), action)) << action << " without the history in front";

    ASSERT_TRUE(trigger(QStringLiteral("&View"), "actionHistory"));
    ResultsScreen* list = results();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(trigger(QStringLiteral("&Edit"), "actionDelete")) << "no row chosen yet";
    QListView* rows = list->elements().resultsTableView;
    rows->setCurrentIndex(rows->model()->index(1, 0)); // 70, the middle one
    ASSERT_TRUE(trigger(QStringLiteral("&Edit"), "actionDelete"));
    // The list was 80, 70, 60, so row 1 was 70 and its neighbours stay.
    EXPECT_EQ(testing::heartratesOf(list->data()), (std::vector<double>{80, 60}));
    EXPECT_TRUE(list->isUndoOffered());
    ASSERT_TRUE(trigger(QStringLiteral("&Edit"), "actionUndo"));
    // The record returns to its old place between the others, not to an end of the list.
    EXPECT_EQ(testing::heartratesOf(list->data()), (std::vector<double>{80, 70, 60}));
    EXPECT_FALSE(trigger(QStringLiteral("&Edit"), "actionUndo")) << "nothing left to undo";

    // Index 2 is the oldest record, 60. With its detail open, Labels and Delete must act on that
    // record.
    list->openDetail(2);
    ASSERT_TRUE(trigger(QStringLiteral("&Edit"), "actionLabels"));
    EXPECT_TRUE(list->isLabelPopupOpen());
    // Closed first, so that the deletion below starts from the detail and not from the label
    // pop-up.
    list->closeResultsLabelsView();
    ASSERT_TRUE(trigger(QStringLiteral("&Edit"), "actionDelete"));
    // The detail has to close with the deletion, as the record it showed is no longer in the list.
    EXPECT_FALSE(list->isDetailOpen());
    EXPECT_EQ(testing::heartratesOf(list->data()), (std::vector<double>{80, 70})) << "the detail's record";
}

} // namespace
} // namespace lumitra::app
