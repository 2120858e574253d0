// `lumitra chart`: the daily points the charts screen draws.
#include "cli/ChartPicture.h"
#include "cli/Command.h"
#include "cli/SharedOptions.h"
#include "history/ChartAggregation.h"
#include "history/ChartPeriod.h"
#include "history/DateValueFormatter.h"

#include <cstdio>

namespace lumitra::cli {
namespace {

constexpr const char* kUsage =
    "usage: lumitra chart [--period week|month|3months|all] [--label NAME] [--png FILE]\n"
    "                     [shared options]\n"
    "\n"
    "Prints one point a day for heart rate and SpO2: the mean of the day's\n"
    "measurements over the period (default: the last week), optionally only\n"
    "those with a label (see 'lumitra history --help' for the names).\n"
    "--png FILE draws the app's charts screen for that choice into a picture.\n";

int run(const std::vector<std::string>& args)
{
    ChartPeriod period = ChartPeriod::Week;
    int label = -1;
    std::string picture;
    SharedOptions shared;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kSharedOptionsHelp, stdout);
            return kExitOk;
        }
        if (arg == "--period" && i + 1 < args.size()) {
            const auto parsed = parseChartPeriod(args[++i]);
            if (!parsed) {
                std::fprintf(stderr, "lumitra chart: --period takes week, month, 3months or all\n");
                return kExitUsage;
            }
            period = *parsed;
            continue;
        }
        if (arg == "--label" && i + 1 < args.size()) {
            const auto parsed = parseLabelName(args[++i]);
            if (!parsed) {
                std::fprintf(stderr, "lumitra chart: unknown label '%s'\n", args[i].c_str());
                return kExitUsage;
            }
            label = *parsed;
            continue;
        }
        if (arg == "--png" && i + 1 < args.size()) {
            picture = args[++i];
            continue;
        }
        if (const auto rejected = shared.takeOrReject(args, i, "chart"))
            return *rejected;
    }
    shared.apply();

    if (!picture.empty()) {
        std::string problem;
        if (!drawChartsPicture(picture, period, label, problem)) {
            std::fprintf(stderr, "lumitra chart: %s\n", problem.c_str());
            return kExitFailure;
        }
        std::printf("charts drawn into %s\n", picture.c_str());
        return kExitOk;
    }

    std::string problem;
    const auto records = recordsForChartPeriod(period, label, &problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "lumitra chart: the history cannot be read: %s\n", problem.c_str());
        return kExitFailure;
    }
    const ChartSeries series = chartSeries(records, chartPeriodDays(period));
    const DateValueFormatter captions;
    const auto print = [&](const char* name, const std::vector<ChartDataEntry>& points, const char* unit) {
        std::printf("%s (data points are averaged for each day):\n", name);
        if (points.empty())
            std::printf("  no data\n");
        for (const auto& point : points)
            std::printf("  %-8s %6.1f%s\n", captions.stringForValue(point.x).c_str(), point.y, unit);
    };
    print("heartrate", series.hr, " bpm");
    print("spo2", series.spo2, "%");
    return kExitOk;
}

const CommandRegistration registration{{"chart", "print the daily heart-rate and SpO2 points", run}};

} // namespace
} // namespace lumitra::cli
