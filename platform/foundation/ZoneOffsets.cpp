/*
 * Answers a zone's UTC offset from a remembered stretch of time and asks ICU only when an instant
 * falls outside it. Each successful query replaces the stretch, so instants in time order ask
 * least often.
 */
#include "platform/foundation/ZoneOffsets.h"

#include <unicode/basictz.h>
#include <unicode/tztrans.h>

#include <limits>

namespace lumitra::platform::foundation {

std::int64_t wholeMilliseconds(Instant instant)
{
    // floor rounds towards the past where a plain duration_cast would round towards zero: -0.5 ms
    // becomes -1, not 0.
    return std::chrono::floor<std::chrono::milliseconds>(instant).time_since_epoch().count();
}

std::int64_t ZoneOffsets::offsetMilliseconds(Instant instant)
{
    const std::int64_t at = wholeMilliseconds(instant);
    // The initial stretch [1, 0) holds nothing, so the first call cannot hit it.
    if (at >= from_ && at < until_)
        return offset_;
    if (!zone_)
        return 0;
    int32_t raw = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone_->getOffset(static_cast<UDate>(at), false, raw, daylight, status);
    // The kept stretch is untouched here, so the next call asks the zone again.
    if (U_FAILURE(status))
        return 0;
    offset_ = static_cast<std::int64_t>(raw) + daylight;
    // Only this instant, unless the zone names its transitions.
    from_ = at;
    until_ = at + 1;
    if (const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(zone_)) {
        icu::TimeZoneTransition transition;
        // Inclusive, because a transition exactly at `at` already begins the new offset; the next
        // one is exclusive, so that it lies after `at`.
        from_ = basic->getPreviousTransition(static_cast<UDate>(at), true, transition)
                    ? static_cast<std::int64_t>(transition.getTime())
                    : std::numeric_limits<std::int64_t>::min();
        until_ = basic->getNextTransition(static_cast<UDate>(at), false, transition)
                     ? static_cast<std::int64_t>(transition.getTime())
                     : std::numeric_limits<std::int64_t>::max();
        // A stretch that does not hold `at` shrinks to its one millisecond: 5000 gives [5000,
        // 5001).
        if (from_ > at || until_ <= at) {
            from_ = at;
            until_ = at + 1;
        }
    }
    return offset_;
}

} // namespace lumitra::platform::foundation
