#include "app/DesktopApplication.h"

#include "app/ApplicationMenu.h"
#include "app/DesktopWorkspace.h"
#include "app/shared/ColourSchemeFollower.h"
#include "app/shared/ScreenRegistry.h"
#include "history/UserDefaults.h"
#include "lifecycle/AppContext.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "platform/foundation/Translation.h"

#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace lumitra::app {
namespace {

constexpr std::string_view kWindowSizeKey = "windowSize";
// A first run opens with the history beside the measurement, where the
// screen has room for it.
constexpr QSize kFirstSize(1280, 800);

std::optional<QSize> rememberedWindowSize(const history::UserDefaults& defaults)
{
    const auto stored = defaults.stringForKey(kWindowSizeKey);
    int width = 0, height = 0;
    if (!stored || std::sscanf(stored->c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
        width > 10000 || height > 10000)
        return std::nullopt;
    return QSize(width, height);
}

void rememberWindowSize(history::UserDefaults& defaults, QSize size)
{
    defaults.setObject(
        platform::store::StoreValue(std::to_string(size.width()) + "x" + std::to_string(size.height())), kWindowSizeKey);
}

} // namespace

QSize DesktopApplication::openingSize(std::optional<QSize> remembered, QSize available, QSize smallest)
{
    const QSize wanted = remembered.value_or(kFirstSize);
    // A size remembered at another scale, or on a larger screen, is cut to
    // this one; the smallest size gives way only to a screen smaller still.
    const QSize room = available.isValid() && !available.isEmpty() ? available : wanted;
    const int width = std::min(std::max(wanted.width(), smallest.width()), room.width());
    const int height = std::min(std::max(wanted.height(), smallest.height()), room.height());
    return QSize(width, height);
}

DesktopApplication::DesktopApplication(lifecycle::AppContext& context, std::optional<platform::ui::ColourScheme> chosenScheme)
    : context_(context), delegate_(context, desktop_.appearance()),
      workspace_(new DesktopWorkspace(applicationScreens().factoryFor(context), context.colours(), &window_)),
      screens_(&workspace_->screens())
{
    if (!chosenScheme)
        new ColourSchemeFollower(*screens_, desktop_.globalAppearance(), context_.colours());
    window_.setCentralWidget(workspace_);
    window_.setWindowTitle(QStringLiteral("Lumitra"));
    installApplicationMenu(*window_.menuBar(), *workspace_, context_);
}

DesktopApplication::~DesktopApplication() { rememberWindowSize(context_.defaults(), window_.size()); }

void DesktopApplication::bringToFront()
{
    if (!window_.isVisible())
        return;
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.raise();
    window_.activateWindow();
}

void DesktopApplication::keepInsideScreen()
{
    const QScreen* screen = window_.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window_.frameGeometry();
    const QSize room = available.size() - (frame.size() - window_.size());
    const QSize tooLarge = (window_.minimumSize() - room).expandedTo(QSize(0, 0));
    if (!tooLarge.isNull()) {
        workspace_->setMinimumSize(workspace_->minimumSize() - tooLarge);
        window_.setMinimumSize(window_.minimumSize() - tooLarge);
    }
    if (window_.size().boundedTo(room) != window_.size())
        window_.resize(window_.size().boundedTo(room));
    const QRect placed = window_.frameGeometry();
    if (!available.contains(placed))
        window_.move(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - placed.width() + 1)),
                     std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - placed.height() + 1)));
}

bool DesktopApplication::launch()
{
    delegate_.didFinishLaunchingWithOptions();
    // The frame the window manager adds is not known before the window is
    // shown; the available area already leaves out panels and docks.
    const QScreen* screen = window_.screen();
    const QSize menu(0, window_.menuBar()->sizeHint().height());
    const QSize available = screen ? screen->availableGeometry().size() : QSize();
    // On a screen smaller still the panes give way too: they scroll.
    if (available.isValid() && !available.isEmpty())
        workspace_->setMinimumSize(workspace_->minimumSize().boundedTo(available - menu));
    const QSize smallest = workspace_->minimumSize() + menu;
    window_.setMinimumSize(smallest);
    window_.resize(openingSize(rememberedWindowSize(context_.defaults()), available, smallest));
    if (!workspace_->start(context_.defaults())) {
        std::fprintf(stderr, _("lumitra-app: the measurement screen is missing from this build\n"));
        return false;
    }
    desktop_.attach(delegate_, window_);
    window_.show();
    // Once the window manager's frame is known, the whole window, frame
    // and all, is kept inside the available area.
    QTimer::singleShot(0, &window_, [this] { keepInsideScreen(); });
    return true;
}

} // namespace lumitra::app
