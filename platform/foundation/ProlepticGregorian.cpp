/*
 * Swaps a date format's Gregorian calendar for a copy whose change from Julian lies further back
 * than dates reach.
 */
#include "platform/foundation/ProlepticGregorian.h"

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>

#include <limits>

namespace lumitra::platform::foundation {

void useProlepticGregorian(icu::DateFormat& format)
{
    auto* gregorian = dynamic_cast<const icu::GregorianCalendar*>(format.getCalendar());
    if (!gregorian)
        return;
    // The format hands out its own calendar as const, so the change is made on a clone.
    std::unique_ptr<icu::GregorianCalendar> proleptic(gregorian->clone());
    UErrorCode status = U_ZERO_ERROR;
    proleptic->setGregorianChange(-std::numeric_limits<double>::max(), status);
    // adoptCalendar takes ownership, hence release(); on failure the clone is freed and the old
    // calendar stays.
    if (U_SUCCESS(status))
        format.adoptCalendar(proleptic.release());
}

} // namespace lumitra::platform::foundation
