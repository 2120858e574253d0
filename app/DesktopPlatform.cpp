/*
 * Connects the context's services to this desktop in three steps: the constructor installs
 * handlers and the health store, appearance() hands the delegate its callbacks, and attach()
 * starts the lifecycle once there is a window. The constructor's handlers capture the context, not
 * this object, and share ownership of the prompt and the tint.
 */
#include "app/DesktopPlatform.h"

#include "app/shared/Appearance.h"
#include "app/shared/DesktopLifecycle.h"
#include "app/support/QtHealthPermissionPrompt.h"
#include "app/shared/HealthQuestionTint.h"
#include "app/shared/StoreReplacedAlert.h"
#include "app/support/RatingDialog.h"
#include "platform/ui/qt/DBusScreenSaverInhibitor.h"
#include "health/HealthStoreWriter.h"
#include "lifecycle/AppContext.h"
#include "lifecycle/LifecycleSequencer.h"
#include "platform/health/LocalHealthStore.h"
#include "support/RatingPrompt.h"
#include "platform/foundation/Translation.h"

namespace lumitra::app {

DesktopPlatform::DesktopPlatform(lifecycle::AppContext& context) : context_(context), appearance_(context.colours())
{
    // The alert presenter is fetched when a file is moved aside, not now, because it may be set on
    // the context later.
    context_.setDefaultsMovedAsideHandler(
        [&context](const platform::store::MovedAsideFile& moved) { StoreReplacedAlert::settingsStore(moved, context.alertPresenter()); });
    auto prompt = std::make_shared<QtHealthPermissionPrompt>(context_.colours());
    context_.healthWriter().setHealthPlatform(std::make_shared<platform::health::LocalHealthPlatform>(
        platform::health::LocalHealthPlatform::fileIn(context_.dataDirectory()), prompt,
        [&context](const platform::store::MovedAsideFile& moved) { StoreReplacedAlert::healthStore(moved, context.alertPresenter()); }));
    auto tint = std::make_shared<HealthQuestionTint>(appearance_);
    context_.healthWriter().setPermissionQuestionListener([tint](auto question) { tint->follow(question); });
    RatingAsker asker;
    asker.reviewPageAddress = context_.applicationSettings().reviewPageAddress;
    asker.colours = &context_.colours();
    installRatingAsker(context_.ratingPrompt(), std::move(asker));
}

// The tint follows the appearance kept here: the writer outlives this.
DesktopPlatform::~DesktopPlatform() { context_.healthWriter().setPermissionQuestionListener({}); }

lifecycle::AppDelegate::Appearance DesktopPlatform::appearance()
{
    // Both callbacks capture this object and must not be called after it is gone.
    return {
        [this] { appearance_.apply(); },
        [this] {
            // The member keeps the inhibitor alive after the callback returns; another call
            // replaces it.
            inhibitor_ = std::make_unique<platform::ui::DBusScreenSaverInhibitor>();
            inhibitor_->inhibit("Lumitra", _("Measuring heart rate and SpO2"));
        },
    };
}

void DesktopPlatform::attach(lifecycle::AppDelegate& delegate, QWidget& window)
{
    // The sequencer comes first because DesktopLifecycle refers to it. The members are declared in
    // the same order, so the lifecycle is destroyed before the sequencer it uses.
    sequencer_ = std::make_unique<lifecycle::LifecycleSequencer>(delegate);
    // A return to the front counts as a use, as a launch does.
    sequencer_->setEnteredForegroundHandler([&prompt = context_.ratingPrompt()] { prompt.appLaunched(true); });
    lifecycle_ = std::make_unique<DesktopLifecycle>(*sequencer_, &window);
    context_.ratingPrompt().appLaunched(true);
}

} // namespace lumitra::app
