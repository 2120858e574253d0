/*
 * Configures the rating prompt at construction, then runs the start-up steps against the shared
 * AppContext and passes background trips on as notifications. The flag activatedFromBackground_
 * links two callbacks: applicationWillEnterForeground sets it, and applicationDidBecomeActive
 * posts only when it finds it set. The "didBecomeActive" notification therefore marks a return
 * from the background, not every activation.
 */
#include "lifecycle/AppDelegate.h"

#include "lifecycle/AppContext.h"
#include "history/LegacyHistoryMigration.h"
#include "tuning/TuningSettings.h"
#include "platform/foundation/Log.h"
#include "support/RatingPrompt.h"
#include "support/FaqList.h"

namespace lumitra::lifecycle {

void AppDelegate::configure(support::RatingPrompt& prompt)
{
    prompt.setDaysUntilPrompt(1.0);
    prompt.setEventsUntilPrompt(3);
    prompt.setUsesUntilPrompt(3);
}

AppDelegate::AppDelegate(AppContext& context, Appearance appearance)
    : context_(context), appearance_(std::move(appearance))
{
    configure(context_.ratingPrompt());
}

bool AppDelegate::didFinishLaunchingWithOptions()
{
    LUMITRA_DEBUG("AppDelegate didFinishLaunchingWithOptions, using iPhone: %s", context_.deviceRow().c_str());
    history::migrateLegacyHistory(context_.defaults(), context_.timeAndPlace().locale);
    context_.setFaqList(support::FaqList::load());
    // A returned value holds the problems found. They are logged and start-up goes on, so a bad
    // tuning file does not change the result of this method.
    if (const auto problems = tuning::loadAllSettings(context_.tuning(), context_.tuningDirectory(), context_.deviceRow()))
        LUMITRA_ERROR("The tuning settings cannot be used, measurements will not be right:\n%s", problems->c_str());
    if (appearance_.setAppearance)
        appearance_.setAppearance();
    if (appearance_.keepScreenAwake)
        appearance_.keepScreenAwake();
    activatedFromBackground_ = false;
    return true;
}

void AppDelegate::applicationWillResignActive() { LUMITRA_DEBUG("AppDelegate willResignActive"); }

void AppDelegate::applicationDidEnterBackground()
{
    LUMITRA_DEBUG("AppDelegate didEnterBackground");
    context_.notifications().post("didEnterBackground");
}

void AppDelegate::applicationWillEnterForeground()
{
    LUMITRA_DEBUG("AppDelegate willEnterForeground");
    activatedFromBackground_ = true;
}

void AppDelegate::applicationDidBecomeActive()
{
    LUMITRA_DEBUG("AppDelegate didBecomeActive");
    // The first activation after launch, or one that follows only a loss of focus, ends here
    // without a notification.
    if (!activatedFromBackground_)
        return;
    // Cleared so that one return posts once: a later resign and activate without a background trip
    // finds false.
    activatedFromBackground_ = false;
    context_.notifications().post("didBecomeActive");
}

void AppDelegate::applicationWillTerminate() { LUMITRA_DEBUG("AppDelegate willTerminate"); }

} // namespace lumitra::lifecycle
