// `lumitra health`: the health store's samples, exported for other health software.
#include "cli/Command.h"
#include "cli/OptionTable.h"
#include "cli/OutputFiles.h"
#include "cli/StandardStreams.h"
#include "cli/PeriodOption.h"
#include "cli/SharedOptions.h"
#include "exchange/ExportFile.h"
#include "platform/store/StoreFilePresence.h"
#include "exchange/FhirExport.h"
#include "history/ChartPeriod.h"
#include "history/DeviceCalendar.h"
#include "lifecycle/AppContext.h"
#include "platform/foundation/Clock.h"
#include "platform/health/LocalHealthStore.h"
#include "platform/foundation/Translation.h"

#include <cstdio>

namespace lumitra::cli {
namespace {

// Exports the samples of the local health store as a FHIR bundle, to a file or to standard output.
// The run function does it in one pass: it checks the action and the options, refuses an unusable
// output, loads the samples, drops those outside the period, then writes the rest and reports the
// counts. The output is opened only after the store has been read, so a store that cannot be read
// leaves it untouched.
constexpr const char* kUsage =
    N_("usage: lumitra health export --fhir FILE|- [--period week|month|3months|all] [--force]\n"
    "\n"
    "Writes the heart rates and SpO2 values of the health store (those the\n"
    "measurements wrote there when allowed) as a FHIR R4 Bundle of Observations,\n"
    "for the period (default: all).\n");

int usageError(const std::string& message) { return cli::usageError("health", message); }

int run(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    SharedOptions shared;
    std::string path;
    bool force = false;
    history::ChartPeriod period = history::ChartPeriod::All;
    // Asked-for help goes to standard output and succeeds; a call without arguments gets the same
    // text on standard error and the usage exit code.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        std::fputs(kSharedOptionsHelp, args.empty() ? stderr : stdout);
        return args.empty() ? kExitUsage : kExitOk;
    }
    if (args[0] != "export")
        return usageError(withValues(_("unknown action '%1'"), {args[0]}));
    OptionTable table("health", {
        {"--fhir", N_("FILE"), "", keep(path)},
        forceOption(force),
        {"--period", N_("P"), "", keepPeriod(period, "health")},
        {"--label", "", "", [](const std::string&) -> Outcome {
             // The option is in the table only to be refused with a pointer to the command that
             // does have labels.
             return usageError(_("the health store keeps no labels; --label is for 'lumitra history export'"));
         }},
    });
    // Parsing starts at index 1, behind the word "export".
    if (const auto done = table.withShared(shared).parse(args, 1))
        return *done;
    if (path.empty())
        return usageError(_("export needs --fhir FILE"));
    shared.apply(context);
    if (const auto refused = refuseOutputFiles(context, "health", {{path}}, force))
        return *refused;

    std::vector<platform::health::HealthSample> samples;
    const auto file = platform::health::LocalHealthPlatform::fileIn(context.dataDirectory());
    try {
        // A store file that does not exist is no error: the samples stay empty, and the export is
        // written without any.
        if (platform::store::storeFileExists(file)) {
            platform::health::LocalHealthStore store(file, nullptr);
            samples = store.samples();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, _("lumitra health: the health store %s cannot be read: %s\n"), file.c_str(), error.what());
        return kExitFailure;
    }
    const int days = history::chartPeriodDays(period);
    // A negative number of days means no limit, and the samples stay as they are.
    if (days >= 0) {
        history::DeviceCalendar calendar(context.timeAndPlace().locale);
        // Read once, so that all samples are measured against the same moment even when midnight
        // passes meanwhile.
        const platform::foundation::Instant now = context.timeAndPlace().now();
        // Whole calendar days count: with 7 days, samples from today (0) to 6 days ago stay, and
        // one from 7 days ago goes.
        std::erase_if(samples,
                      [&](const platform::health::HealthSample& sample) { return calendar.daysAgo(sample.startDate, now) >= days; });
    }
    exchange::FhirExportCounts exported;
    OutputStream out(path);
    exchange::writeFhirExportOfSamples(samples, context.timeAndPlace().locale, out, exported);
    std::string problem;
    // The export's success is asked for once, here, and the counts below are reported only after
    // it.
    if (!out.finish(problem)) {
        std::fprintf(stderr, "lumitra health: %s\n", problem.c_str());
        return kExitFailure;
    }
    if (exported.leftOut > 0)
        std::fprintf(stderr, _("lumitra health: %s of other types or units left out\n"), counted(exported.leftOut, "%1 sample", "%1 samples").c_str());
    std::fprintf(reportStream(path), _("%s written to %s as FHIR\n"), counted(exported.observations, "%1 health sample", "%1 health samples").c_str(),
                 outputName(path).c_str());
    return kExitOk;
}

const CommandRegistration registration{{"health", N_("export the health store's samples as FHIR"), run}};

} // namespace
} // namespace lumitra::cli
