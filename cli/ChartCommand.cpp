// `lumitra chart`: the daily points the charts screen draws.
#include "cli/Command.h"
#include "cli/DrawModule.h"
#include "cli/Modules.h"
#include "cli/OptionTable.h"
#include "cli/OutputFiles.h"
#include "cli/SharedOptions.h"
#include "cli/StandardStreams.h"
#include "lifecycle/AppContext.h"
#include "history/ChartAggregation.h"
#include "history/ChartDateCaptions.h"
#include "history/ChartPeriod.h"
#include "history/HistoryStore.h"
#include "history/DeviceDateFormatter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Translation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace lumitra::cli {
namespace {

// The JSON keys and the date form promised here are produced by pointsJson and the end of run, so
// a change there must be made here too.
constexpr const char* kUsage =
    N_("usage: lumitra chart [--period week|month|3months|all] [--label NAME] [--json]\n"
    "                     [--png FILE [--force]] [shared options]\n"
    "\n"
    "Prints one point a day for heart rate and SpO2: the mean of the day's\n"
    "measurements over the period (default: the last week), optionally only\n"
    "those with a label (see 'lumitra history --help' for the names). When a\n"
    "day is not of this year, every date carries its year.\n"
    "--json prints the points as {\"heartrate\": [{\"date\", \"bpm\"}...],\n"
    "\"spo2\": [{\"date\", \"percent\"}...]}, each date as yyyy-MM-dd.\n"
    "--png FILE draws the app's charts screen for that choice into a picture.\n");

// The points as --json prints them: each day as yyyy-MM-dd in the user's zone.
nlohmann::json pointsJson(const std::vector<history::ChartDataEntry>& points, const char* unit,
                          const platform::foundation::DeviceLocale& locale)
{
    // The formatter is made once for all points. The unit serves as the key of the value, so a
    // heart-rate point looks like {"date": "2024-03-05", "bpm": 62.0}.
    const auto days = history::DeviceDateFormatter::withPattern("yyyy-MM-dd", locale);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& point : points)
        list.push_back({{"date", days.format(platform::foundation::instantFromSeconds(point.x))}, {unit, point.y}});
    return list;
}

// Reads the options and then takes one of three ways out: a picture, JSON or a text table. The
// picture is drawn by the module from the stored history, while the other two share the points
// gathered here.
int run(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    history::ChartPeriod period = history::ChartPeriod::Week;
    // Stands for no label chosen, so measurements are taken whatever their label.
    int label = -1;
    std::string picture;
    bool json = false;
    bool force = false;
    SharedOptions shared;
    // The handlers write into the locals above by reference, so those must be declared before the
    // table and outlive parse.
    OptionTable table("chart", {
        {"--period", N_("P"), "", [&](const std::string& text) -> Outcome {
             // An unknown period ends the command instead of falling back to a week, which would
             // print believable points for the wrong span.
             const auto parsed = history::parseChartPeriod(text);
             if (!parsed) {
                 std::fprintf(stderr, _("lumitra chart: --period takes week, month, 3months or all\n"));
                 return kExitUsage;
             }
             period = *parsed;
             return std::nullopt;
         }},
        {"--label", N_("NAME"), "", [&](const std::string& name) -> Outcome {
             const auto parsed = history::parseLabelName(name);
             if (!parsed) {
                 std::fprintf(stderr, _("lumitra chart: unknown label '%s'\n"), name.c_str());
                 return kExitUsage;
             }
             label = *parsed;
             return std::nullopt;
         }},
        {"--png", N_("FILE"), "", keep(picture)},
        {"--json", "", "", setTrue(json)},
        forceOption(force),
    });
    if (const auto done = table.withUsage({kUsage}).withShared(shared).parse(args))
        return *done;
    shared.apply(context);
    // Done before anything is read or drawn, so a refused file costs no work and is left as it
    // was.
    if (const auto refused = refuseOutputFiles(context, "chart", {{picture, N_("a picture")}}, force))
        return *refused;

    // This branch always returns, so a run with --png prints neither the table nor the JSON.
    if (!picture.empty()) {
        std::string problem;
        const DrawModule* draw = drawModule(problem);
#if !LUMITRA_DRAW_MODULE
        // A build without the drawing module adds what this means for --png to the reason it was
        // given.
        problem += _(", so it cannot draw the charts (--png)");
#endif
        std::string png;
        // The order matters: each step runs only if the one before succeeded, so the file is not
        // written unless there is a picture. Whichever fails, its reason is printed from
        // `problem`.
        if (!draw || !draw->drawChartsPicture(context.defaults(), period, label, context.timeAndPlace(), png, problem) ||
            !writeOutput(picture, png, problem)) {
            std::fprintf(stderr, "lumitra chart: %s\n", problem.c_str());
            return kExitFailure;
        }
        std::printf(_("charts drawn into %s\n"), picture.c_str());
        return kExitOk;
    }

    // Each day's sums are gathered as the period's records are read.
    history::ChartAggregator aggregator(history::chartPeriodDays(period), context.timeAndPlace());
    // Hands each record to the aggregator as it is read, so this function never holds the whole
    // history. It refers to the aggregator, which must outlive the visit.
    const history::HistoryStore::RecordVisit add = [&](history::MeasurementRecord&& record) { aggregator.add(record); };
    std::string problem;
    // The period and the clock are the same as those given to the aggregator, so both work on the
    // same span of days. The braces pass a list of one visitor.
    if (!history::HistoryStore(context.defaults()).visitWith(label, history::chartPeriodDays(period), context.timeAndPlace(), {&add, 1}, problem)) {
        std::fprintf(stderr, _("lumitra chart: the history cannot be read: %s\n"), problem.c_str());
        return kExitFailure;
    }
    // Taken only after the visit has succeeded, because a day's mean is not known until its last
    // record is in.
    const history::ChartSeries series = aggregator.finish();
    if (json) {
        const nlohmann::json points = {{"heartrate", pointsJson(series.hr, "bpm", context.timeAndPlace().locale)}, {"spo2", pointsJson(series.spo2, "percent", context.timeAndPlace().locale)}};
        std::printf("%s\n", points.dump(2).c_str());
        return kExitOk;
    }
    // Dates carry their years when any is not this year's.
    double first = platform::foundation::secondsSince1970(context.timeAndPlace().now());
    // Copied before the loop lowers `first`, since the captions need both ends of the span.
    const double now = first;
    // Looks only at the front of each series and so relies on the points being in date order. An
    // empty series has no front and is skipped.
    for (const auto* points : {&series.hr, &series.spo2})
        if (!points->empty())
            first = std::min(first, points->front().x);
    // One format serves both tables: on 3 January 2025, a point from 30 December 2024 makes every
    // date carry its year, even those of January.
    const history::ChartDateCaptions captions(context.timeAndPlace().locale, first, now);
    // The unit brings its own spacing, so that the rows read "62.0 bpm" but "97.0%".
    const auto print = [&](const char* name, const std::vector<history::ChartDataEntry>& points, const char* unit) {
        std::printf(_("%s (data points are averaged for each day):\n"), name);
        // The heading is printed even for an empty series, so a missing SpO2 shows as "no data"
        // instead of a table that is not there.
        if (points.empty())
            std::printf(_("  no data\n"));
        for (const auto& point : points)
            std::printf("  %-11s %6.1f%s\n", captions.caption(point.x).c_str(), point.y, unit);
    };
    print("heartrate", series.hr, " bpm");
    print("spo2", series.spo2, "%");
    return kExitOk;
}

// Ties the command's name and summary to run, which nothing else here calls.
const CommandRegistration registration{{"chart", N_("print the daily heart-rate and SpO2 points"), run}};

} // namespace
} // namespace lumitra::cli
