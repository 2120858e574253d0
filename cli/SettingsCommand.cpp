// `lumitra settings`: the device model and the tuning rows in force.
#include "cli/Command.h"
#include "lifecycle/AppContext.h"
#include "cli/OptionTable.h"
#include "cli/SharedOptions.h"
#include "tuning/DeviceModel.h"
#include "tuning/TuningSettings.h"
#include "platform/foundation/Translation.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <utility>
#include <vector>

namespace lumitra::cli {
namespace {

// --json has an empty help line in the table below, so this text is where the user reads about it.
constexpr const char* kUsage =
    N_("usage: lumitra settings [--json] [shared options]\n"
    "\n"
    "Prints the machine identifier, which rows of the tuning files serve it\n"
    "and why, and the rows a measurement would use.\n"
    "--json prints the same as {\"machine\", \"tuningRow\", \"rowOfItsOwn\",\n"
    "\"rows\": {NAME: {\"file\", \"row\"}}}, \"row\" null where the file has\n"
    "none for this model.\n");

// Reads the arguments, applies the shared options, loads the tuning and then prints it as JSON or
// as text. Each step depends on the one before, and the first that fails gives the exit code.
int run(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    SharedOptions shared;
    bool json = false;
    // An outcome here is not always an error: --help also ends the command, with success.
    if (const auto done = OptionTable("settings", {{"--json", "", "", setTrue(json)}}).withUsage({kUsage}).withShared(shared).parse(args))
        return *done;
    shared.apply(context);
    // Must follow apply: --settings and --machine change the folder and the row that are loaded.
    if (const auto failed = loadTuningSettings(context, "settings"))
        return *failed;

    const std::string machine = context.machineIdentifier();
    const std::string key = context.deviceRow();
    const auto& settings = context.tuning();
    // One list serves both forms of output, so they name the same files in the same order of
    // lookup. The pointers refer to the loaded settings inside the context and copy nothing.
    const std::vector<std::pair<const char*, const nlohmann::json*>> rows = {
        {"Spo2Settings", &settings.spo2().written},
        {"HeartrateSettings", &settings.heartrate().written},
        {"CameraSettings", &settings.camera().written},
    };
    if (json) {
        nlohmann::json files = nlohmann::json::object();
        // The name is both the key in the output and what tuningFile uses to find the path. A row
        // that is not an object is written as null, so a reader finds the "row" key in every
        // entry.
        for (const auto& [name, written] : rows)
            files[name] = {{"file", tuning::tuningFile(context.tuningDirectory(), name).string()},
                           {"row", written->is_object() ? *written : nlohmann::json()}};
        // nlohmann::json turns a list of pairs that start with a string into an object, so
        // {{"machine", machine}, ...} prints as {"machine": ...}.
        const nlohmann::json described = {{"machine", machine},
                                          {"tuningRow", key},
                                          {"rowOfItsOwn", tuning::hasDeviceRowOfItsOwn(machine)},
                                          {"rows", files}};
        std::printf("%s\n", described.dump(2).c_str());
        // Ends here so that standard output holds the JSON document and none of the text below.
        return kExitOk;
    }
    std::printf(_("machine identifier: %s\n"), machine.c_str());
    // The tuning files keep rows for some phone models beside the default
    // rows; a computer is served by the default ones, which is all it needs to hear.
    if (!tuning::hasDeviceRowOfItsOwn(machine))
        std::printf(_("tuning rows:        the default rows, which serve every computer (pass --machine ID to try "
                      "another machine's rows)\n"));
    else
        std::printf(_("tuning rows:        \"%s\", the rows of the phone model %s\n"), key.c_str(), machine.c_str());
    // The folder is captured by value once and reused for each row.
    const auto row = [folder = context.tuningDirectory()](const char* name, const nlohmann::json& written) {
        const auto file = tuning::tuningFile(folder, name);
        // A missing row is spelled out in words, since bare output could look like a file that
        // failed to load.
        if (written.is_object())
            std::printf("%s (%s):\n  %s\n", name, file.c_str(), written.dump().c_str());
        else
            std::printf(_("%s (%s):\n  no row for this model: every key reads 0, false or empty\n"), name,
                        file.c_str());
    };
    for (const auto& [name, written] : rows)
        row(name, *written);
    return kExitOk;
}

// Constructed when the program starts, before main's body uses it; this object is what ties the
// name "settings" to run, which nothing else here calls.
const CommandRegistration registration{{"settings", N_("print the device model and the tuning rows in force"), run}};

} // namespace
} // namespace lumitra::cli
