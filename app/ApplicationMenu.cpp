/*
 * Builds the File, Edit, View and Help menus and routes their actions to the screen or pane the
 * user has in view. The actions keep references to the workspace and the context, which must
 * therefore outlive the menu bar's actions. No action holds on to a screen: helpers look it up
 * when the action is triggered, because the history may stand in its own pane, lie on the main
 * stack or not be open. The Edit and View menus refresh their enabled states as they open, and the
 * work behind them checks again for itself.
 */
#include "app/ApplicationMenu.h"

#include "app/DesktopWorkspace.h"
#include "app/results/ResultsChartScreen.h"
#include "app/results/ResultsScreen.h"
#include "app/shared/MainLayout.h"
#include "app/shared/ScreenPresentation.h"
#include "app/support/AboutScreen.h"
#include "app/support/FaqScreen.h"
#include "app/support/InfoScreenNames.h"
#include "app/support/IntroScreen.h"
#include "app/support/PreferencesWindow.h"
#include "app/support/UserDataActions.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "app/shared/Translated.h"

#include <QApplication>
#include <QListView>
#include <QMenuBar>

#include <functional>

namespace lumitra::app {
namespace {

using platform::ui::ScreenController;
using platform::ui::ScreenNavigator;

// False when there is no navigator or no screen in front, so callers need no null check of their
// own.
bool inFront(const ScreenNavigator* screens, const char* identifier)
{
    const ScreenController* front = screens ? screens->topScreen() : nullptr;
    return front && front->identifier() == QLatin1String(identifier);
}

// Opens the screen over the one in front, unless it is the one in front.
void openOnce(ScreenNavigator& screens, const char* identifier)
{
    // Without a front screen there is nothing to present over, and the request is dropped.
    ScreenController* front = screens.topScreen();
    if (!front || inFront(&screens, identifier))
        return;
    ScreenPresentation::presentModally(*front, identifier);
}

// The introduction asks its questions before anything else is reached.
bool canLeaveFront(const ScreenNavigator& screens) { return !inFront(&screens, IntroScreen::kIdentifier); }

// Back to the measurement screen: the pages over it closed, the screens on it popped.
ScreenController& measurementInFront(ScreenNavigator& screens)
{
    // Modals are dismissed before the stack is popped to its root. The navigator must already have
    // its first screen, since the root is taken from the stack without a check.
    while (!screens.modals().empty())
        screens.dismiss(false);
    while (screens.stack().size() > 1)
        screens.pop(false);
    return *screens.stack().front();
}

// A pane beside the measurement, while the window shows it.
ScreenNavigator* shownBeside(DesktopWorkspace& workspace, ScreenNavigator* pane)
{
    // isVisibleTo asks whether the pane would be visible if the workspace were, so the answer also
    // holds while the window itself is not on screen. It looks through the scroll area around the
    // navigator, which is what the workspace hides.
    return workspace.arrangement() != DesktopWorkspace::Arrangement::OnePane && pane && pane->isVisibleTo(&workspace)
               ? pane
               : nullptr;
}

// The results list the user sees: in its pane, or in front of the main screens.
ResultsScreen* shownResults(DesktopWorkspace& workspace)
{
    // In a pane the list is the root of the stack, even with a chart pushed over it. Without the
    // pane only the top main screen counts, and the cast gives null if that is another screen.
    if (ScreenNavigator* pane = shownBeside(workspace, workspace.historyScreens()))
        return pane->stack().empty() ? nullptr : qobject_cast<ResultsScreen*>(pane->stack().front());
    return qobject_cast<ResultsScreen*>(workspace.screens().topScreen());
}

// The history as its button shows it: in front, or its pane beside with the keyboard.
void showHistory(DesktopWorkspace& workspace)
{
    ScreenNavigator& screens = workspace.screens();
    // A chart pushed over the list in its pane is popped, so that the list itself shows before the
    // keyboard goes there.
    if (ScreenNavigator* pane = shownBeside(workspace, workspace.historyScreens())) {
        while (pane->stack().size() > 1)
            pane->pop(false);
    } else if (qobject_cast<ResultsScreen*>(screens.topScreen())) {
        return;
    } else if (screens.modals().empty() && screens.stack().size() > 1 && inFront(&screens, MainLayout::kChartScreen)) {
        // With measurement, results and chart on the stack, one pop uncovers the list that is
        // already there instead of opening a new one.
        screens.pop(false);
        return;
    }
    // The transition starts from the measurement, so whatever lies over it is closed first. While
    // the history is beside, DesktopWorkspace redirects "results" to focusing that pane.
    screens.runTransition(QStringLiteral("results"), &measurementInFront(screens));
}

void showCharts(DesktopWorkspace& workspace)
{
    if (inFront(&workspace.screens(), MainLayout::kChartScreen))
        return;
    // The chart is opened through the results list, so the history comes first. The list is looked
    // up afterwards because, in one pane, it may have been opened just now.
    showHistory(workspace);
    if (ResultsScreen* results = shownResults(workspace))
        results->showChart();
}

// The menu owns the action and is also the context of the connection, so both end with the menu.
// An empty key sequence leaves the action without a shortcut.
QAction* addAction(QMenu& menu, const QString& title, const QString& name, const QKeySequence& keys,
                   std::function<void()> work)
{
    QAction* action = menu.addAction(title);
    action->setObjectName(name);
    action->setShortcut(keys);
    QObject::connect(action, &QAction::triggered, &menu, std::move(work));
    return action;
}

// Shows the keys of a screen's own shortcut without taking them from it: two
// owners of one key make both deaf to it.
void showOnly(QAction* action) { action->setShortcutContext(Qt::WidgetShortcut); }

void installFileMenu(QMenuBar& bar, lifecycle::AppContext& context)
{
    QMenu* file = bar.addMenu(_q("&File"));
    // A UserDataActions object is made for each trigger and lasts only for that call; nothing is
    // carried over from one File action to the next.
    addAction(*file, _q("&Export…"), QStringLiteral("actionExport"), QKeySequence(Qt::CTRL | Qt::Key_E),
              [&context] { UserDataActions(context).exportHistory(); });
    addAction(*file, _q("&Import…"), QStringLiteral("actionImport"), QKeySequence(Qt::CTRL | Qt::Key_I),
              [&context] { UserDataActions(context).importHistory(); });
    file->addSeparator();
    addAction(*file, _q("&Back up…"), QStringLiteral("actionBackUp"), QKeySequence(),
              [&context] { UserDataActions(context).backUp(); });
    addAction(*file, _q("&Restore…"), QStringLiteral("actionRestore"), QKeySequence(),
              [&context] { UserDataActions(context).restore(); });
    file->addSeparator();
    // Some platforms have no standard quit key, and the sequence is then empty; Ctrl+Q stands in
    // for it.
    const QKeySequence quitKeys(QKeySequence::Quit);
    QAction* quit = addAction(*file, _q("&Quit"), QStringLiteral("actionQuit"),
                              quitKeys.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quitKeys, [] { QApplication::quit(); });
    // The role lets macOS move the entry to its application menu.
    quit->setMenuRole(QAction::QuitRole);
    // Application-wide, so that the key also works while another window of the program is active.
    quit->setShortcutContext(Qt::ApplicationShortcut);
}

// The history's edits, on the record in front: the open detail's, else the
// list's current row (in edit mode: the selected rows).
void installEditMenu(QMenuBar& bar, DesktopWorkspace& workspace, lifecycle::AppContext& context)
{
    QMenu* edit = bar.addMenu(_q("&Edit"));
    QAction* undo = addAction(*edit, _q("&Undo"), QStringLiteral("actionUndo"),
                              QKeySequence(QKeySequence::Undo), [&workspace] {
                                  // The list is looked up at the moment of the trigger; with no
                                  // list shown, the action does nothing.
                                  if (ResultsScreen* results = shownResults(workspace))
                                      results->undoDeletion();
                              });
    showOnly(undo);
    edit->addSeparator();
    QAction* remove = addAction(*edit, _q("&Delete"), QStringLiteral("actionDelete"),
                                QKeySequence(QKeySequence::Delete), [&workspace] {
                                    if (ResultsScreen* results = shownResults(workspace))
                                        results->deleteChosen();
                                });
    showOnly(remove);
    QAction* labels = addAction(*edit, _q("&Labels…"), QStringLiteral("actionLabels"), QKeySequence(),
                                [&workspace] {
                                    if (ResultsScreen* results = shownResults(workspace))
                                        results->labelChosen();
                                });
    edit->addSeparator();
    addAction(*edit, _q("&Preferences…"), QStringLiteral("actionPreferences"), QKeySequence(),
              [&workspace, &context] { PreferencesWindow::open(context, workspace.window()); })
        ->setMenuRole(QAction::PreferencesRole);
    // The three edits are judged each time the menu opens, since the chosen record and the shown
    // list change in between. Without a list all three are disabled; a chosen row of 0 is the
    // first record and counts as a choice, a negative one means none.
    QObject::connect(edit, &QMenu::aboutToShow, edit, [&workspace, undo, remove, labels] {
        const ResultsScreen* results = shownResults(workspace);
        undo->setEnabled(results && results->isUndoOffered());
        remove->setEnabled(results && results->canDeleteChosen());
        labels->setEnabled(results && results->chosenRow() >= 0);
    });
}

void installViewMenu(QMenuBar& bar, DesktopWorkspace& workspace)
{
    QMenu* view = bar.addMenu(_q("&View"));
    ScreenNavigator& screens = workspace.screens();
    // Wraps a plain function so that the introduction is checked at each trigger. The enabled
    // state alone would not do: the shortcuts work without the menu having been opened. The
    // pointer is copied into the inner lambda because it outlives this call.
    const auto onlyAfterIntro = [&workspace](void (*show)(DesktopWorkspace&)) {
        return [&workspace, show] {
            if (canLeaveFront(workspace.screens()))
                show(workspace);
        };
    };
    // The captureless lambda converts to the function pointer the wrapper takes, and drops the
    // screen that measurementInFront returns.
    QAction* measure = addAction(*view, _q("&Measure"), QStringLiteral("actionMeasure"),
                                 QKeySequence(Qt::CTRL | Qt::Key_1),
                                 onlyAfterIntro([](DesktopWorkspace& w) { measurementInFront(w.screens()); }));
    QAction* history = addAction(*view, _q("&History"), QStringLiteral("actionHistory"),
                                 QKeySequence(Qt::CTRL | Qt::Key_2), onlyAfterIntro(&showHistory));
    QAction* charts = addAction(*view, _q("&Charts"), QStringLiteral("actionCharts"),
                                QKeySequence(Qt::CTRL | Qt::Key_3), onlyAfterIntro(&showCharts));
    QObject::connect(view, &QMenu::aboutToShow, view, [&screens, measure, history, charts] {
        for (QAction* action : {measure, history, charts})
            action->setEnabled(canLeaveFront(screens));
    });
}

void installHelpMenu(QMenuBar& bar, ScreenNavigator& screens)
{
    QMenu* help = bar.addMenu(_q("&Help"));
    // F1 from every screen of the window.
    addAction(*help, _q("&FAQ"), QStringLiteral("actionFAQ"), QKeySequence(Qt::Key_F1),
              [&screens] { openOnce(screens, FaqScreen::kIdentifier); });
    addAction(*help, _q("&How it works"), QStringLiteral("actionHowItWorks"), QKeySequence(),
              [&screens] { openOnce(screens, InfoScreenNames::kHowItWorks); });
    help->addSeparator();
    addAction(*help, _q("&About Lumitra"), QStringLiteral("actionAbout"), QKeySequence(),
              [&screens] { openOnce(screens, AboutScreen::kIdentifier); })
        ->setMenuRole(QAction::AboutRole);
}

} // namespace

// The order of the calls is the order of the menus on the bar. Help gets only the main navigator,
// because its pages open over the main screens whatever panes are shown.
void installApplicationMenu(QMenuBar& bar, DesktopWorkspace& workspace, lifecycle::AppContext& context)
{
    installFileMenu(bar, context);
    installEditMenu(bar, workspace, context);
    installViewMenu(bar, workspace);
    installHelpMenu(bar, workspace.screens());
}

} // namespace lumitra::app
