#include "app/ApplicationMenu.h"

#include "app/shared/ScreenPresentation.h"
#include "app/support/AboutScreen.h"
#include "app/support/FaqScreen.h"
#include "platform/ui/qt/ScreenNavigator.h"

#include <QApplication>
#include <QMenuBar>

namespace lumitra::app {
namespace {

// Opens the screen over the one in front, unless it is the one in front.
void openOnce(platform::ui::ScreenNavigator& screens, const char* identifier)
{
    platform::ui::ScreenController* front = screens.topScreen();
    if (!front || front->identifier() == QLatin1String(identifier))
        return;
    ScreenPresentation::presentModally(*front, identifier);
}

} // namespace

void installApplicationMenu(QMenuBar& bar, platform::ui::ScreenNavigator& screens)
{
    QMenu* lumitra = bar.addMenu(QStringLiteral("&Lumitra"));
    QAction* quit = lumitra->addAction(QStringLiteral("&Quit"));
    const QKeySequence quitKeys(QKeySequence::Quit);
    quit->setShortcut(quitKeys.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quitKeys);
    quit->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QAction::triggered, qApp, &QApplication::quit);

    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    QAction* faq = help->addAction(QStringLiteral("&FAQ"));
    // F1 is shown here but belongs to the measurement screen, which opens
    // the FAQ itself; a second owner of the key would make both deaf to it.
    faq->setShortcut(QKeySequence(Qt::Key_F1));
    faq->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(faq, &QAction::triggered, &screens,
                     [&screens] { openOnce(screens, FaqScreen::kIdentifier); });
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&About Lumitra"));
    about->setMenuRole(QAction::AboutRole);
    QObject::connect(about, &QAction::triggered, &screens,
                     [&screens] { openOnce(screens, AboutScreen::kIdentifier); });
}

} // namespace lumitra::app
