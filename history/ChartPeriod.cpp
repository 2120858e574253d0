/*
 * Maps chart periods and label names to the numbers a history selection takes, and reads both from
 * text. The two parsers compare folded names, while recordsForChartPeriod hands a period's days
 * and a label on to HistoryStore.
 */
#include "history/ChartPeriod.h"

#include "history/HistoryStore.h"
#include "history/UserDefaults.h"

#include <cctype>
#include <string>

namespace lumitra::history {
namespace {
std::string folded(std::string_view text)
{
    std::string result;
    // The unsigned type keeps bytes above 127 from turning negative, for which std::isalnum is
    // undefined.
    for (unsigned char c : text)
        if (std::isalnum(c))
            result += static_cast<char>(std::tolower(c));
    return result;
}
} // namespace

int chartPeriodDays(ChartPeriod period)
{
    switch (period) {
    case ChartPeriod::Week: return 7;
    case ChartPeriod::Month: return 30;
    case ChartPeriod::ThreeMonths: return 90;
    // A negative number switches off the date test in HistoryStore::visitWith.
    case ChartPeriod::All: return -1;
    }
    // Reached just by a value cast from outside the enumerators.
    return 7;
}

std::vector<MeasurementRecord> recordsForChartPeriod(UserDefaults& defaults, ChartPeriod period, int label,
                                                     const platform::foundation::TimeAndPlace& at, std::string* problem)
{
    return HistoryStore(defaults).recordsWith(label, chartPeriodDays(period), at, problem);
}

std::optional<ChartPeriod> parseChartPeriod(std::string_view text)
{
    const std::string name = folded(text);
    if (name == "week")
        return ChartPeriod::Week;
    if (name == "month")
        return ChartPeriod::Month;
    if (name == "3months" || name == "threemonths")
        return ChartPeriod::ThreeMonths;
    if (name == "all")
        return ChartPeriod::All;
    return std::nullopt;
}

std::optional<int> parseLabelName(std::string_view text)
{
    const std::string name = folded(text);
    if (name == "any" || name == "none")
        return -1;
    // Both sides are folded, and the first matching index wins.
    for (int label = 0; label < kLabelCount; ++label)
        if (folded(kLabelNames[static_cast<size_t>(label)]) == name)
            return label;
    return std::nullopt;
}

} // namespace lumitra::history
