/*
 * Keeps a phase and moves it one step at a time, calling the delegate at each step.
 * setHidden(true) from Active passes through Inactive on its way to Background, and the way back
 * passes through Inactive too. Active is reached only through becomeActiveIfFocused, which needs
 * the remembered focus.
 */
#include "lifecycle/LifecycleSequencer.h"

#include "lifecycle/AppDelegate.h"

namespace lumitra::lifecycle {

LifecycleSequencer::LifecycleSequencer(AppDelegate& delegate) : delegate_(delegate) {}

void LifecycleSequencer::setFocused(bool focused)
{
    focused_ = focused;
    if (phase_ == Phase::Active && !focused) {
        delegate_.applicationWillResignActive();
        phase_ = Phase::Inactive;
    } else if (phase_ == Phase::Inactive) {
        becomeActiveIfFocused();
    }
    // In the background the focus is only remembered, for the return.
}

void LifecycleSequencer::setHidden(bool hidden)
{
    if (hidden) {
        if (phase_ == Phase::Active) {
            delegate_.applicationWillResignActive();
            phase_ = Phase::Inactive;
        }
        if (phase_ == Phase::Inactive) {
            delegate_.applicationDidEnterBackground();
            phase_ = Phase::Background;
        }
        return;
    }
    if (phase_ != Phase::Background)
        return;
    delegate_.applicationWillEnterForeground();
    phase_ = Phase::Inactive;
    // Runs while the phase is Inactive, so the handler comes before any applicationDidBecomeActive
    // of the same return.
    if (enteredForeground_)
        enteredForeground_();
    becomeActiveIfFocused();
}

void LifecycleSequencer::terminate()
{
    if (phase_ == Phase::Terminated)
        return;
    // Ends a running measurement the way a trip to the background does.
    setHidden(true);
    // From Active the delegate has by now seen willResignActive and didEnterBackground; from
    // Background setHidden did nothing. A second terminate() returns early.
    delegate_.applicationWillTerminate();
    phase_ = Phase::Terminated;
}

void LifecycleSequencer::becomeActiveIfFocused()
{
    if (phase_ != Phase::Inactive || !focused_)
        return;
    phase_ = Phase::Active;
    delegate_.applicationDidBecomeActive();
}

} // namespace lumitra::lifecycle
