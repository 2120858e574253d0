/*
 * Counts uses and significant events in the user defaults and decides from them when to ask for a
 * rating. Each recorded use or event first writes its count, then checks the conditions and calls
 * the asker if they hold. The user's reply comes back through answer(), which either ends the
 * asking for good or starts the wait again.
 */
#include "support/RatingPrompt.h"

#include "history/UserDefaults.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

namespace lumitra::support {
namespace {

constexpr std::string_view kUses = "ratingPromptUses";
constexpr std::string_view kEvents = "ratingPromptSignificantEvents";
constexpr std::string_view kFirstUse = "ratingPromptFirstUseDate";
constexpr std::string_view kFinished = "ratingPromptFinished"; // rated or declined

// A missing value, or one that is not a number, counts as 0, so a fresh store needs no set-up.
int countOf(const std::optional<platform::store::StoreValue>& value)
{
    const auto number = value ? value->number() : std::nullopt;
    return number ? static_cast<int>(*number) : 0;
}

int countAt(const history::UserDefaults& store, std::string_view key) { return countOf(store.valueForKey(key)); }

// Read and written back in one transaction, so that another process
// counting at the same time cannot lose this count or have it lost.
void incrementIn(platform::store::KeyValueStore::Batch& batch, std::string_view key)
{
    batch.set(key, platform::store::StoreValue(static_cast<double>(countOf(batch.value(key)) + 1)));
}

bool flagAt(const history::UserDefaults& store, std::string_view key)
{
    const auto value = store.valueForKey(key);
    return value && value->boolean() && *value->boolean();
}

} // namespace

int RatingPrompt::uses() const { return countAt(store(), kUses); }
int RatingPrompt::significantEvents() const { return countAt(store(), kEvents); }

bool RatingPrompt::appLaunched(bool canPromptForRating)
{
    const bool counted = store().writeTogether([this](platform::store::KeyValueStore::Batch& batch) {
        // Written only when absent, so later launches do not restart the days.
        if (!batch.value(kFirstUse))
            batch.set(kFirstUse, platform::store::StoreValue(clock_.now()));
        incrementIn(batch, kUses);
    });
    // Runs even when the write failed; the check then uses what the store still holds.
    askIfDue(canPromptForRating);
    return counted;
}

bool RatingPrompt::userDidSignificantEvent(bool canPromptForRating)
{
    const bool counted = store().writeTogether([](platform::store::KeyValueStore::Batch& batch) { incrementIn(batch, kEvents); });
    askIfDue(canPromptForRating);
    return counted;
}

bool RatingPrompt::ratingConditionsHaveBeenMet() const
{
    const auto& defaults = store();
    if (flagAt(defaults, kFinished))
        return false;
    const auto firstUse = defaults.valueForKey(kFirstUse);
    // Events alone never write this date, so without a recorded launch the conditions cannot be
    // met.
    if (!firstUse || !firstUse->date())
        return false;
    // 86400e6 is a day in microseconds, so 36 hours give 1.5: elapsed time, not calendar days.
    const double days = static_cast<double>((clock_.now() - *firstUse->date()).count()) / 86400e6;
    return days >= daysUntilPrompt_ && uses() >= usesUntilPrompt_ && significantEvents() >= eventsUntilPrompt_;
}

void RatingPrompt::askIfDue(bool canPromptForRating)
{
    if (!canPromptForRating || !asker_ || !ratingConditionsHaveBeenMet())
        return;
    LUMITRA_DEBUG("asking for a rating");
    // Nothing is stored here, so until answer() is called the next use or event can ask again.
    asker_();
}

void RatingPrompt::answer(Answer answer)
{
    auto& defaults = store();
    switch (answer) {
    case Answer::Rate:
    case Answer::Never:
        defaults.setBool(true, kFinished);
        break;
    case Answer::Later:
        // Wait the same number of days and events again before asking.
        defaults.writeTogether([this](platform::store::KeyValueStore::Batch& batch) {
            batch.set(kFirstUse, platform::store::StoreValue(clock_.now()));
            batch.set(kEvents, platform::store::StoreValue(0.0));
            // Uses restart too: with the default of 3, three more launches are needed.
            batch.set(kUses, platform::store::StoreValue(0.0));
        });
        break;
    }
}

} // namespace lumitra::support
