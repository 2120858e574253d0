// `lumitra backup` and `lumitra restore`: both stores in one file, and back.
#include "cli/Command.h"
#include "lifecycle/AppContext.h"
#include "cli/OptionTable.h"
#include "cli/OutputFiles.h"
#include "cli/SharedOptions.h"
#include "cli/StandardInputFile.h"
#include "cli/StandardStreams.h"
#include "exchange/StoreBackup.h"
#include "platform/foundation/Translation.h"

#include <cstdio>

namespace lumitra::cli {
namespace {

// N_ only marks the text for translation, which lets it be a compile-time constant.
constexpr const char* kBackupUsage =
    N_("usage: lumitra backup FILE [--force]\n"
    "\n"
    "Writes a consistent copy of the history, the settings and the health store\n"
    "into FILE, also while the app or a measurement is running. A FILE that\n"
    "exists is replaced only with --force.\n");

constexpr const char* kRestoreUsage =
    N_("usage: lumitra restore FILE\n"
    "\n"
    "Replaces the history, the settings and the health store with those in the\n"
    "backup FILE ('-': standard input), after checking it. The stores as they\n"
    "were are kept beside them, named ...-before-restore-DATE.sqlite.\n");

// The FILE among the arguments; the shared flags are taken and applied.
std::optional<int> takeFile(lifecycle::AppContext& context, const std::vector<std::string>& args, const char* command, const char* usage,
                            std::string& file, bool* force = nullptr)
{
    SharedOptions shared;
    std::vector<Option> options;
    // The option exists only for a caller that passes a flag to fill; restore passes none, so its
    // table has no --force.
    if (force)
        options.push_back(forceOption(*force));
    OptionTable table(command, std::move(options));
    table.withUsage({usage}).withShared(shared).withOperands({"--", [&](const std::string& operand) {
        // Returning false turns down a second operand. An empty first operand leaves the name
        // empty and is caught by the check after parsing.
        if (!file.empty())
            return false;
        file = operand;
        return true;
    }});
    // A value here is an exit code and means the command is over; both callers return it
    // unchanged. An empty result means carry on with the file filled in.
    if (const auto done = table.parse(args))
        return done;
    if (file.empty()) {
        std::fprintf(stderr, _("lumitra %s: a FILE is needed\n(see 'lumitra %s --help')\n"), command, command);
        return kExitUsage;
    }
    // Applied only once the arguments have been accepted, and before either caller asks the
    // context for its data directory.
    shared.apply(context);
    return std::nullopt;
}

int backup(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    std::string file;
    bool force = false;
    if (const auto done = takeFile(context, args, "backup", kBackupUsage, file, &force))
        return *done;
    // Decided before the stores are touched, so a refused FILE costs no copying. The force flag
    // was filled in by takeFile().
    if (const auto refused = refuseOutputFiles(context, "backup", {{file, N_("a backup")}}, force))
        return *refused;
    const auto result = exchange::backupStores(exchange::storeFilesIn(context.dataDirectory()), file);
    if (!result.succeeded) {
        std::fprintf(stderr, _("lumitra backup: %s; no backup was written\n"), result.error.c_str());
        return kExitFailure;
    }
    std::printf(_("backed up to %s\n"), file.c_str());
    return kExitOk;
}

int restore(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    std::string file;
    if (const auto done = takeFile(context, args, "restore", kRestoreUsage, file))
        return *done;
    // A backup is a database, read from a file: standard input is kept in one.
    StandardInputFile standardInput;
    // The kept copy belongs to standardInput, which is declared outside the branch below so that
    // it lives until the restore and its messages are done.
    std::filesystem::path source = file;
    if (isStandardStream(file)) {
        std::string error;
        // Standard input has to be stored in full first; if that fails, the command ends before
        // any store is replaced.
        if (!standardInput.keep(error)) {
            std::fprintf(stderr, _("lumitra restore: %s; nothing was restored\n"), error.c_str());
            return kExitFailure;
        }
        source = standardInput.path();
    }
    const auto result = exchange::restoreStores(exchange::storeFilesIn(context.dataDirectory()), source);
    // Printed before success is checked, so that even after a failed restore the user learns where
    // stores already set aside can be found.
    for (const auto& aside : result.keptAside)
        std::printf(_("the store as it was is kept in %s\n"), aside.c_str());
    if (!result.succeeded) {
        std::fprintf(stderr, "lumitra restore: %s\n", standardInput.named(result.error).c_str());
        // A bad backup exits like a wrong argument, since the given FILE is the cause; other
        // errors exit as a plain failure.
        return result.badBackup ? kExitUsage : kExitFailure;
    }
    // Names the input from the argument as given rather than from source, which for standard input
    // is the path of the kept copy.
    std::printf(_("restored from %s\n"), inputName(file).c_str());
    return kExitOk;
}

// Constructing these two objects during static initialisation is what registers the commands. The
// handlers are local to this unnamed namespace, so the registrations are the only way to reach
// them.
const CommandRegistration backupRegistration{{"backup", N_("copy the history, settings and health store to a file"), backup}};
const CommandRegistration restoreRegistration{{"restore", N_("replace the stores with those of a backup"), restore}};

} // namespace
} // namespace lumitra::cli
