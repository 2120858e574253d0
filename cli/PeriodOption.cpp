/*
 * Makes the function that an option table calls with the period's text. It holds a reference to
 * period, which must outlive it and keeps its former value when the word is unknown.
 */
#include "cli/PeriodOption.h"

#include "cli/Command.h"
#include "platform/foundation/Translation.h"

namespace lumitra::cli {

std::function<Outcome(const std::string&)> keepPeriod(history::ChartPeriod& period, const char* command)
{
    return [&period, command](const std::string& text) -> Outcome {
        const auto parsed = history::parseChartPeriod(text);
        if (!parsed)
            return usageError(command, _("--period takes week, month, 3months or all"));
        period = *parsed;
        return std::nullopt;
    };
}

} // namespace lumitra::cli
