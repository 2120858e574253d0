#include "cli/SharedOptions.h"

#include "history/UserDefaults.h"
#include "lifecycle/AppContext.h"
#include "platform/store/KeyValueStore.h"

#include "tuning/DeviceModel.h"
#include "tuning/TuningSettings.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Translation.h"

#include <cstdio>

namespace lumitra::cli {

size_t SharedOptions::parse(const std::vector<std::string>& args, size_t index)
{
    const std::string& arg = args[index];
    if (arg == "--verbose") {
        verbose = true;
        return 1;
    }
    std::optional<std::string>* target = nullptr;
    if (arg == "--data-dir")
        target = &dataDirectory;
    else if (arg == "--settings")
        target = &settingsDirectory;
    else if (arg == "--machine")
        target = &machine;
    if (target == nullptr)
        return 0;
    if (index + 1 >= args.size()) {
        std::fprintf(stderr, "lumitra: %s\n", withValues(_("%1 needs a value"), {arg}).c_str());
        return kError;
    }
    if (args[index + 1].empty() && target != &machine) {
        // An empty folder would be the working folder: never what was meant.
        std::fprintf(stderr, "lumitra: %s\n", withValues(_("%1 needs a folder, not an empty text"), {arg}).c_str());
        return kError;
    }
    *target = args[index + 1];
    return 2;
}

std::optional<int> loadTuningSettings(lifecycle::AppContext& context, const char* command)
{
    const auto problems = tuning::loadAllSettings(context.tuning(), context.tuningDirectory(), context.deviceRow());
    if (!problems)
        return std::nullopt;
    std::fprintf(stderr, "lumitra %s: %s\n%s\n", command, _("the tuning settings cannot be used:"), problems->c_str());
    return 2;
}

void SharedOptions::apply(lifecycle::AppContext& context) const
{
    // The log goes to the system log; the terminal shows only warnings and
    // errors, or everything with --verbose.
    using platform::foundation::LogLevel;
    context.routeLog(platform::foundation::makeLogSinks(
                         {platform::foundation::makeSystemLogSink(),
                          platform::foundation::makeStandardErrorSink(verbose ? LogLevel::Debug : LogLevel::Warning)}),
                     verbose ? LogLevel::Debug : LogLevel::Info);
    // Standard output carries the commands' results; the platform's own
    // prints go to the log with the rest.
    context.console().setOutput([](std::string_view line) {
        LUMITRA_DEBUG("%.*s", static_cast<int>(line.size()), line.data());
    });
    if (settingsDirectory)
        context.setTuningDirectory(std::filesystem::path(*settingsDirectory));
    if (machine)
        context.setMachineIdentifier(*machine);
    if (dataDirectory)
        context.setDataDirectory(std::filesystem::path(*dataDirectory));
    // The store logs what it moved aside; the terminal also names the store replaced.
    context.setDefaultsMovedAsideHandler([](const platform::store::MovedAsideFile& moved) {
        LUMITRA_WARNING("Settings store replaced: %s",
                        platform::store::describeMovedAside(moved, platform::store::KeyValueStore::format().description).c_str());
    });
}

} // namespace lumitra::cli
