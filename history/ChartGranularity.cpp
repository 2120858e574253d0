/*
 * Derives the charts' x-axis step from their time span.
 */
#include "history/ChartGranularity.h"

#include <algorithm>

namespace lumitra::history {

double chartGranularity(double minTimestamp, double maxTimestamp)
{
    const double span = maxTimestamp - minTimestamp;
    if (span == 0)
        return 0;
    // Three days give 259200 / 4 = 64800 seconds.
    return span / std::min(span / 86400 + 1, 6.0);
}

} // namespace lumitra::history
