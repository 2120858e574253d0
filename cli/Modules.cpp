/*
 * Loads the media and drawing modules at run time, each at its first request. A module is looked
 * for beside the program and then in the installed folder, loaded, and asked through its entry
 * function for its table of functions. The table is accepted only if its version equals the
 * program's. The outcome, good or bad, is kept for later requests.
 */
#include "cli/Modules.h"

#include "cli/MediaModule.h"
#if LUMITRA_DRAW_MODULE
#include "cli/DrawModule.h"
#include "platform/foundation/Translation.h"
#endif

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace lumitra::cli {
namespace {

// The folder of this program: the modules are beside it in the build tree,
// and at LUMITRA_MODULES_INSTALLED from it when installed.
std::filesystem::path programFolder()
{
    std::error_code error;
    // The link leads to the running program itself, whatever the working directory is.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

// Either `entries` or `problem` is set, not both. The pointer is untyped so that one struct serves
// both kinds of module.
struct Opened {
    const void* entries = nullptr;
    std::string problem;
};

template <typename Module>
Opened open(const char* file, const char* entry, const char* purpose)
{
    const auto folder = programFolder();
    std::filesystem::path path = folder / file;
    std::error_code error;
    // With an error code exists() does not throw; a failed check counts as a missing file.
    if (!std::filesystem::exists(path, error))
        path = (folder / LUMITRA_MODULES_INSTALLED / file).lexically_normal();
    if (!std::filesystem::exists(path, error))
        return {nullptr, withValues(_("%1, which %2, is missing: it is neither beside %3 nor in %4"),
                                    {file, _(purpose), (folder / "lumitra").string(), path.parent_path().string()})};
    // Every symbol now, so that a module that does not fit fails here and
    // not in the middle of a measurement.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr)
        return {nullptr, withValues(_("%1 cannot be loaded: %2"), {path.string(), ::dlerror()})};
    using Entry = const Module* (*)();
    const auto function = reinterpret_cast<Entry>(::dlsym(handle, entry));
    // A library without the entry function ends in the same message as one whose function returns
    // null.
    const Module* module = function ? function() : nullptr;
    if (module == nullptr)
        return {nullptr, withValues(_("%1 is not a module of lumitra"), {path.string()})};
    // Compared before any function in the table is called, since another version may lay out its
    // table differently. `version` should therefore stay the first field. The std::string makes
    // this compare the text and not the pointers.
    if (std::string(module->version) != LUMITRA_VERSION)
        return {nullptr, withValues(_("%1 belongs to lumitra %2, not to this lumitra %3"),
                                    {path.string(), module->version, LUMITRA_VERSION})};
    // The module stays loaded, because the table and its functions live in it.
    return {module, {}};
}

template <typename Module>
const Module* once(std::once_flag& flag, Opened& opened, const char* file, const char* entry, const char* purpose,
                   std::string& problem)
{
    // A failure is kept as well: later calls do not try again but get the same problem. Threads
    // that arrive during the first call wait for it.
    std::call_once(flag, [&] { opened = open<Module>(file, entry, purpose); });
    problem = opened.problem;
    // Valid only while each flag and Opened pair is used with a single Module type.
    return static_cast<const Module*>(opened.entries);
}

} // namespace

int moduleMissing(const char* command, const std::string& problem)
{
    std::fprintf(stderr, "lumitra %s: %s\n", command, problem.c_str());
    return 1;
}

const MediaModule* mediaModule(std::string& problem)
{
    static std::once_flag flag;
    static Opened opened;
    return once<MediaModule>(flag, opened, "liblumitra-media.so", "lumitra_media_module", N_("reads and writes videos"),
                             problem);
}

const DrawModule* drawModule(std::string& problem)
{
#if LUMITRA_DRAW_MODULE
    static std::once_flag flag;
    static Opened opened;
    return once<DrawModule>(flag, opened, "liblumitra-draw.so", "lumitra_draw_module",
                            N_("draws the pictures and films with the camera"), problem);
#else
    problem = _("this build has no Qt");
    return nullptr;
#endif
}

} // namespace lumitra::cli
