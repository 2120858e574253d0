#include "app/ApplicationMenu.h"

#include "app/results/ResultsChartScreen.h"
#include "app/results/ResultsScreen.h"
#include "app/shared/MainLayout.h"
#include "app/shared/ScreenPresentation.h"
#include "app/support/AboutScreen.h"
#include "app/support/FaqScreen.h"
#include "app/support/InfoScreenNames.h"
#include "app/support/IntroScreen.h"
#include "app/support/UserDataActions.h"
#include "platform/ui/qt/ScreenNavigator.h"

#include <QApplication>
#include <QListView>
#include <QMenuBar>

#include <functional>

namespace lumitra::app {
namespace {

using platform::ui::ScreenController;
using platform::ui::ScreenNavigator;

bool inFront(const ScreenNavigator& screens, const char* identifier)
{
    const ScreenController* front = screens.topScreen();
    return front && front->identifier() == QLatin1String(identifier);
}

// Opens the screen over the one in front, unless it is the one in front.
void openOnce(ScreenNavigator& screens, const char* identifier)
{
    ScreenController* front = screens.topScreen();
    if (!front || inFront(screens, identifier))
        return;
    ScreenPresentation::presentModally(*front, identifier);
}

// The introduction asks its questions before anything else is reached.
bool canLeaveFront(const ScreenNavigator& screens) { return !inFront(screens, IntroScreen::kIdentifier); }

// Back to the measurement screen: the pages over it closed, the screens on it popped.
ScreenController& measurementInFront(ScreenNavigator& screens)
{
    while (!screens.modals().empty())
        screens.dismiss(false);
    while (screens.stack().size() > 1)
        screens.pop(false);
    return *screens.stack().front();
}

ResultsScreen* resultsInFront(ScreenNavigator& screens) { return qobject_cast<ResultsScreen*>(screens.topScreen()); }

void showHistory(ScreenNavigator& screens)
{
    if (resultsInFront(screens))
        return;
    if (screens.modals().empty() && screens.stack().size() > 1 && inFront(screens, MainLayout::kChartScreen)) {
        screens.pop(false);
        return;
    }
    screens.runTransition(QStringLiteral("results"), &measurementInFront(screens));
}

void showCharts(ScreenNavigator& screens)
{
    if (inFront(screens, MainLayout::kChartScreen))
        return;
    showHistory(screens);
    if (ResultsScreen* results = resultsInFront(screens))
        results->showChart();
}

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
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    addAction(*file, QStringLiteral("&Export…"), QStringLiteral("actionExport"), QKeySequence(Qt::CTRL | Qt::Key_E),
              [&context] { UserDataActions(context).exportHistory(); });
    addAction(*file, QStringLiteral("&Import…"), QStringLiteral("actionImport"), QKeySequence(Qt::CTRL | Qt::Key_I),
              [&context] { UserDataActions(context).importHistory(); });
    file->addSeparator();
    addAction(*file, QStringLiteral("&Back up…"), QStringLiteral("actionBackUp"), QKeySequence(),
              [&context] { UserDataActions(context).backUp(); });
    addAction(*file, QStringLiteral("&Restore…"), QStringLiteral("actionRestore"), QKeySequence(),
              [&context] { UserDataActions(context).restore(); });
    file->addSeparator();
    const QKeySequence quitKeys(QKeySequence::Quit);
    QAction* quit = addAction(*file, QStringLiteral("&Quit"), QStringLiteral("actionQuit"),
                              quitKeys.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quitKeys, [] { QApplication::quit(); });
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcutContext(Qt::ApplicationShortcut);
}

// The history's edits, on the record in front: the open detail's, else the
// list's current row (in edit mode: the selected rows).
void installEditMenu(QMenuBar& bar, ScreenNavigator& screens)
{
    QMenu* edit = bar.addMenu(QStringLiteral("&Edit"));
    QAction* undo = addAction(*edit, QStringLiteral("&Undo"), QStringLiteral("actionUndo"),
                              QKeySequence(QKeySequence::Undo), [&screens] {
                                  if (ResultsScreen* results = resultsInFront(screens))
                                      results->undoDeletion();
                              });
    showOnly(undo);
    edit->addSeparator();
    QAction* remove = addAction(*edit, QStringLiteral("&Delete"), QStringLiteral("actionDelete"),
                                QKeySequence(QKeySequence::Delete), [&screens] {
                                    if (ResultsScreen* results = resultsInFront(screens))
                                        results->deleteChosen();
                                });
    showOnly(remove);
    QAction* labels = addAction(*edit, QStringLiteral("&Labels…"), QStringLiteral("actionLabels"), QKeySequence(),
                                [&screens] {
                                    if (ResultsScreen* results = resultsInFront(screens))
                                        results->labelChosen();
                                });
    QObject::connect(edit, &QMenu::aboutToShow, edit, [&screens, undo, remove, labels] {
        const ResultsScreen* results = resultsInFront(screens);
        undo->setEnabled(results && results->isUndoOffered());
        remove->setEnabled(results && results->canDeleteChosen());
        labels->setEnabled(results && results->chosenRow() >= 0);
    });
}

void installViewMenu(QMenuBar& bar, ScreenNavigator& screens)
{
    QMenu* view = bar.addMenu(QStringLiteral("&View"));
    const auto onlyAfterIntro = [&screens](void (*show)(ScreenNavigator&)) {
        return [&screens, show] {
            if (canLeaveFront(screens))
                show(screens);
        };
    };
    QAction* measure = addAction(*view, QStringLiteral("&Measure"), QStringLiteral("actionMeasure"),
                                 QKeySequence(Qt::CTRL | Qt::Key_1),
                                 onlyAfterIntro([](ScreenNavigator& s) { measurementInFront(s); }));
    QAction* history = addAction(*view, QStringLiteral("&History"), QStringLiteral("actionHistory"),
                                 QKeySequence(Qt::CTRL | Qt::Key_2), onlyAfterIntro(&showHistory));
    QAction* charts = addAction(*view, QStringLiteral("&Charts"), QStringLiteral("actionCharts"),
                                QKeySequence(Qt::CTRL | Qt::Key_3), onlyAfterIntro(&showCharts));
    QObject::connect(view, &QMenu::aboutToShow, view, [&screens, measure, history, charts] {
        for (QAction* action : {measure, history, charts})
            action->setEnabled(canLeaveFront(screens));
    });
}

void installHelpMenu(QMenuBar& bar, ScreenNavigator& screens)
{
    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    // F1 belongs to the measurement screen, which opens the FAQ itself.
    showOnly(addAction(*help, QStringLiteral("&FAQ"), QStringLiteral("actionFAQ"), QKeySequence(Qt::Key_F1),
                       [&screens] { openOnce(screens, FaqScreen::kIdentifier); }));
    addAction(*help, QStringLiteral("&How it works"), QStringLiteral("actionHowItWorks"), QKeySequence(),
              [&screens] { openOnce(screens, InfoScreenNames::kHowItWorks); });
    help->addSeparator();
    addAction(*help, QStringLiteral("&About Lumitra"), QStringLiteral("actionAbout"), QKeySequence(),
              [&screens] { openOnce(screens, AboutScreen::kIdentifier); })
        ->setMenuRole(QAction::AboutRole);
}

} // namespace

void installApplicationMenu(QMenuBar& bar, ScreenNavigator& screens, lifecycle::AppContext& context)
{
    installFileMenu(bar, context);
    installEditMenu(bar, screens);
    installViewMenu(bar, screens);
    installHelpMenu(bar, screens);
}

} // namespace lumitra::app
