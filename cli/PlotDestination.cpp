/*
 * Settles whether a requested plot can be drawn before the command starts its work. It opens the
 * drawing module first, then checks the path, and sets draw only when both succeed.
 */
#include "cli/PlotDestination.h"

#include "cli/Command.h"
#include "cli/Modules.h"
#include "platform/foundation/Translation.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace lumitra::cli {
namespace {

bool canTakePicture(const std::string& path, std::string& problem)
{
    const std::filesystem::path file(path);
    std::error_code error;
    // A bare "plot.png" has no parent path, so the working folder is checked.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (!std::filesystem::is_directory(folder, error)) {
        problem = withValues(_("cannot write the plot %1: the folder %2 does not exist"), {path, folder.string()});
        return false;
    }
    // A path that does not exist yet passes, as does an existing file; nothing is created here.
    if (std::filesystem::is_directory(file, error)) {
        problem = withValues(_("cannot write the plot %1: it is a folder"), {path});
        return false;
    }
    return true;
}

} // namespace

Outcome openDrawingFor(const char* command, const std::optional<std::string>& plot, const DrawModule*& draw)
{
    draw = nullptr;
    if (!plot)
        return std::nullopt;
    std::string problem;
    const DrawModule* module = drawModule(problem);
#if !LUMITRA_DRAW_MODULE
    problem += _(", so it cannot draw a plot (--plot)");
#endif
    // The path is checked only with a module in hand, so problem still describes the module when
    // that is what failed.
    if (module == nullptr || !canTakePicture(*plot, problem)) {
        std::fprintf(stderr, "lumitra %s: %s\n", command, problem.c_str());
        // In a build without the drawing module, asking for a plot is bad usage rather than a
        // failure.
        return module == nullptr && LUMITRA_DRAW_MODULE ? kExitFailure : kExitUsage;
    }
    draw = module;
    return std::nullopt;
}

} // namespace lumitra::cli
