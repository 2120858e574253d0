#include "app/DesktopApplication.h"

#include "app/ApplicationMenu.h"
#include "app/shared/ColourSchemeFollower.h"
#include "app/shared/MainLayout.h"
#include "app/shared/ScreenRegistry.h"
#include "history/UserDefaults.h"
#include "lifecycle/AppContext.h"
#include "platform/ui/qt/ScreenNavigator.h"

#include <QMenuBar>

#include <cstdio>
#include <optional>
#include <string>

namespace lumitra::app {
namespace {

constexpr std::string_view kWindowSizeKey = "windowSize";
// The screens are laid out for at least this many points.
constexpr QSize kSmallestScreens(375, 667);

std::optional<QSize> rememberedWindowSize(const history::UserDefaults& defaults)
{
    const auto stored = defaults.stringForKey(kWindowSizeKey);
    int width = 0, height = 0;
    if (!stored || std::sscanf(stored->c_str(), "%dx%d", &width, &height) != 2 || width < kSmallestScreens.width() ||
        height < kSmallestScreens.height() || width > 10000 || height > 10000)
        return std::nullopt;
    return QSize(width, height);
}

void rememberWindowSize(history::UserDefaults& defaults, QSize size)
{
    defaults.setObject(
        platform::store::StoreValue(std::to_string(size.width()) + "x" + std::to_string(size.height())), kWindowSizeKey);
}

} // namespace

DesktopApplication::DesktopApplication(lifecycle::AppContext& context, std::optional<platform::ui::ColourScheme> chosenScheme)
    : context_(context), delegate_(context, desktop_.appearance()),
      screens_(new platform::ui::ScreenNavigator(MainLayout::layout(), applicationScreens().factoryFor(context), &window_))
{
    if (!chosenScheme)
        new ColourSchemeFollower(*screens_, desktop_.globalAppearance());
    window_.setCentralWidget(screens_);
    window_.setWindowTitle(QStringLiteral("Lumitra"));
    installApplicationMenu(*window_.menuBar(), *screens_);
    // The window grows from the screens' smallest size.
    screens_->setMinimumSize(kSmallestScreens);
}

DesktopApplication::~DesktopApplication() { rememberWindowSize(context_.defaults(), window_.size()); }

bool DesktopApplication::launch()
{
    delegate_.didFinishLaunchingWithOptions();
    window_.resize(rememberedWindowSize(context_.defaults()).value_or(
        QSize(kSmallestScreens.width(), kSmallestScreens.height() + window_.menuBar()->sizeHint().height())));
    if (!screens_->showInitialScreen()) {
        std::fprintf(stderr, "lumitra-app: the measurement screen is missing from this build\n");
        return false;
    }
    desktop_.attach(delegate_, window_);
    window_.show();
    return true;
}

} // namespace lumitra::app
