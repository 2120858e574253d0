#pragma once

#include "platform/foundation/Clock.h"

#include <functional>

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::support {


// When to ask the user for a rating: after enough days since the first
// use, enough uses and enough significant events (finished measurements),
// and never again once they rated or declined. The counts live in the user
// defaults, so they survive restarts. The command line only records; the
// app installs an asker that shows the question.
class RatingPrompt {
public:
    enum class Answer { Rate, Later, Never };

    // Keeps the counts in `store`, its days by `clock`.
    RatingPrompt(history::UserDefaults& store, const platform::foundation::Clock& clock) : store_(store), clock_(clock) {}

    void setDaysUntilPrompt(double days) { daysUntilPrompt_ = days; }
    void setEventsUntilPrompt(int events) { eventsUntilPrompt_ = events; }
    void setUsesUntilPrompt(int uses) { usesUntilPrompt_ = uses; }
    double daysUntilPrompt() const { return daysUntilPrompt_; }
    int eventsUntilPrompt() const { return eventsUntilPrompt_; }
    int usesUntilPrompt() const { return usesUntilPrompt_; }

    // Called with the question when it is time to ask; the answer comes back
    // through answer().
    void setAsker(std::function<void()> asker) { asker_ = std::move(asker); }

    // One more use of the application (a launch or a return to the front).
    // False when the store could not keep the count (the store logged why,
    // e.g. another process held it past the busy timeout); it is then lost.
    bool appLaunched(bool canPromptForRating);
    // One more significant event; false as for appLaunched.
    bool userDidSignificantEvent(bool canPromptForRating);
    void answer(Answer answer);

    bool ratingConditionsHaveBeenMet() const;
    int uses() const;
    int significantEvents() const;

private:
    history::UserDefaults& store() const { return store_; }
    void askIfDue(bool canPromptForRating);

    double daysUntilPrompt_ = 1.0;
    int eventsUntilPrompt_ = 3;
    int usesUntilPrompt_ = 3;
    std::function<void()> asker_;
    history::UserDefaults& store_;
    const platform::foundation::Clock& clock_;
};

} // namespace lumitra::support
