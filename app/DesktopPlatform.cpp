#include "app/DesktopPlatform.h"

#include "app/shared/Appearance.h"
#include "app/shared/DesktopLifecycle.h"
#include "app/support/QtHealthPermissionPrompt.h"
#include "app/shared/HealthQuestionTint.h"
#include "app/shared/StoreReplacedAlert.h"
#include "app/support/RatingDialog.h"
#include "platform/ui/qt/DBusScreenSaverInhibitor.h"
#include "health/HealthStoreWriter.h"
#include "history/UserDefaults.h"
#include "lifecycle/LifecycleSequencer.h"
#include "platform/health/LocalHealthStore.h"
#include "support/RatingPrompt.h"

namespace lumitra {

DesktopPlatform::DesktopPlatform()
{
    UserDefaults::setStandardMovedAsideHandler(StoreReplacedAlert::settingsStore);
    auto prompt = std::make_shared<QtHealthPermissionPrompt>();
    HealthStoreWriter::setHealthPlatform(
        std::make_shared<LocalHealthPlatform>(prompt, StoreReplacedAlert::healthStore));
    auto tint = std::make_shared<HealthQuestionTint>();
    HealthStoreWriter::setPermissionQuestionListener([tint](auto question) { tint->follow(question); });
    installRatingAsker(RatingPrompt::shared());
}

DesktopPlatform::~DesktopPlatform() = default;

AppDelegate::Appearance DesktopPlatform::appearance()
{
    return {
        [] { Appearance::apply(); },
        [this] {
            inhibitor_ = std::make_unique<DBusScreenSaverInhibitor>();
            inhibitor_->inhibit("Lumitra", "Measuring heart rate and SpO2");
        },
    };
}

void DesktopPlatform::attach(AppDelegate& delegate, QWidget& window)
{
    sequencer_ = std::make_unique<LifecycleSequencer>(delegate);
    // A return to the front counts as a use, as a launch does.
    sequencer_->setEnteredForegroundHandler([] { RatingPrompt::shared().appLaunched(true); });
    lifecycle_ = std::make_unique<DesktopLifecycle>(*sequencer_, &window);
    RatingPrompt::shared().appLaunched(true);
}

} // namespace lumitra
