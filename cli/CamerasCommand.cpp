// `lumitra cameras`: the machine's cameras, and a check of the light
// through a fingertip on one of them.
#include "capture/FrameSource.h"
#include "capture/LightCheckRun.h"
#include "capture/VideoProcessing.h"
#include "cli/CameraWords.h"
#include "cli/Command.h"
#include "cli/DrawModule.h"
#include "cli/LiveLine.h"
#include "cli/Modules.h"
#include "cli/NumberArguments.h"
#include "cli/OptionTable.h"
#include "cli/SharedOptions.h"
#include "lifecycle/AppContext.h"
#include "platform/foundation/Translation.h"

#include <cstdio>
#include <optional>
#include <string>

#include <unistd.h>

namespace lumitra::cli {
namespace {

constexpr const char* kUsage =
    N_("usage: lumitra cameras [--check [--camera ID] [--seconds S]] [--external-light] [shared options]\n"
    "\n"
    "Lists this computer's cameras: each one's id and name, the picture sizes\n"
    "and frame rates it offers, whether its exposure and white balance can be\n"
    "held fixed (a measurement holds them, so that only the pulse changes the\n"
    "light), and whether it has a light of its own. The one marked (measures)\n"
    "is the one `lumitra measure --camera` and the application film with.\n"
    "\n"
    "--check films for ten seconds and checks the light through your fingertip\n"
    "in every frame: even, bright red and not clipped. Rest a fingertip on the\n"
    "lens and light it from behind: a desk lamp or a phone's torch under the\n"
    "finger for a webcam or a laptop's camera. It says whether the camera will\n"
    "do, and what to change when it will not.\n"
    "\n");

// The codes let a script use --check as a test: 1 means that the light or camera was judged and
// found wanting, 2 that the check could not be made as asked.
constexpr const char* kExitCodes = N_(
    "\n"
    "exit codes: 0 listed, or the check found the camera will do; 1 the check\n"
    "found it will not; 2 no camera found, no camera with that id, or a usage\n"
    "error.\n");

// The defaults are those of a bare `lumitra cameras`: a listing, with no camera picked. An empty
// cameraId leaves the choice to the platform.
struct Options {
    SharedOptions shared;
    bool check = false;
    std::optional<std::string> cameraId;
    bool externalLight = false;
    double seconds = 10.0;
};

// Fills the options through references in the table's handlers. An empty result means carry on, a
// value is the exit code.
Outcome readOptions(const std::vector<std::string>& args, Options& options)
{
    std::vector<Option> table = {
        {"--check", "", N_("film for ten seconds and check the light through your\nfingertip"), setTrue(options.check)},
        {"--camera", N_("ID"), N_("with --check: the camera of this id, as listed, rather than\nthe one that measures"),
         [&options](const std::string& id) -> Outcome {
             // An empty id is refused here, for instance from an unset shell variable, with a
             // message that says where ids are found.
             if (id.empty())
                 return usageError("cameras", _("--camera needs an id, as `lumitra cameras` lists them"));
             options.cameraId = id;
             return std::nullopt;
         }},
        {"--seconds", N_("S"), N_("with --check: how long to film (default 10)"),
         [&options](const std::string& text) -> Outcome {
             // The number goes straight into the options when it is between 1 and 600; anything
             // else ends the command.
             if (!parseNumberWithin(text, 1, 600, options.seconds))
                 return usageError("cameras", _("--seconds needs a number of seconds from 1 to 600"));
             return std::nullopt;
         }},
        {"--external-light", "", N_("a lamp lights the finger: a camera without a light of its\nown is checked too"),
         setTrue(options.externalLight)},
    };
    if (const auto done = OptionTable("cameras", std::move(table)).withUsage({kUsage, kExitCodes}).withShared(options.shared).parse(args))
        return done;
    // Tested after parsing because --camera may stand before --check on the command line.
    if (options.cameraId && !options.check)
        return usageError("cameras", _("--camera belongs to --check"));
    return std::nullopt;
}

// Films for the chosen time, shows the state of the light as it goes and turns the outcome into a
// verdict and an exit code.
int check(lifecycle::AppContext& context, const Options& options, LiveCamera& live)
{
    // Declared outside the branch because `cameras` may point to it until the light check has
    // ended.
    platform::camera::FixedCameraPlatform chosen;
    platform::camera::CameraPlatform* cameras = &live.cameras();
    // To check one particular camera, a platform holding only that camera takes the place of the
    // machine's. The check then picks its camera as usual and needs no knowledge of ids.
    if (options.cameraId) {
        for (const auto& camera : capture::everyCameraOf(live.cameras()))
            if (camera->uniqueId() == *options.cameraId)
                chosen.addDevice(camera);
        // Without a default device no camera matched the id, so the check stops instead of quietly
        // filming with another camera.
        if (!chosen.defaultVideoDevice()) {
            std::fprintf(stderr, _("lumitra cameras: no camera has the id %s; `lumitra cameras` lists them\n"), options.cameraId->c_str());
            return kExitUsage;
        }
        chosen.setHasDeviceDiscovery(false);
        cameras = &chosen;
    }
    // The settings must be loaded before context.tuning() is handed to the check below.
    if (const auto failed = loadTuningSettings(context, "cameras"))
        return *failed;

    std::optional<LiveLine> line;
    // Progress is drawn only on a terminal and goes to stderr, so a redirected standard output
    // holds just the verdict.
    if (isatty(STDERR_FILENO))
        line.emplace(stderr);
    // The callback uses `line` and `options` by reference, and both outlive this call. Without a
    // live line it does nothing.
    const auto outcome = capture::runLightCheck(
        *cameras, context.tuning(), live.queue(), context.deviceRow(), options.seconds,
        [&](const capture::LightCheckTally& tally, double elapsed) {
            if (line)
                line->draw(lightCheckLine(tally, elapsed, options.seconds));
        });
    if (line)
        line->finish();
    std::printf("%s", lightCheckVerdict(outcome).c_str());
    // A missing camera exits with 2, as in run when none can be opened. The verdict has already
    // told the user, so nothing more is printed.
    if (outcome.startProblem == capture::CameraStartProblem::NoCamera)
        return kExitUsage;
    return outcome.willDo() ? kExitOk : kExitFailure;
}

// Both the listing and the check need the drawing module, because it opens the machine's cameras.
int run(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    Options options;
    if (const auto done = readOptions(args, options))
        return *done;
    options.shared.apply(context);
    std::string problem;
    const DrawModule* draw = drawModule(problem);
    if (!draw)
        return moduleMissing("cameras", problem);
    // The external light is passed on even for a plain listing, since it can change what is said
    // about a camera's light.
    const auto live = draw->openCamera(options.externalLight, false);
    if (!live) {
        std::fprintf(stderr, _("lumitra cameras: no camera found on this computer\n"));
        return kExitUsage;
    }
    if (options.check)
        return check(context, options, *live);
    // Kept in a local variable so that the raw pointer given to cameraList stays valid while the
    // text is built. The list compares it by identity to mark the measuring camera.
    const auto measured = capture::VideoProcessing::backFacingCameraOf(live->cameras());
    std::printf("%s", cameraList(capture::everyCameraOf(live->cameras()), measured.get()).c_str());
    return kExitOk;
}

// Ties the command's name and summary to run, which nothing else here calls.
const CommandRegistration registration{{"cameras", N_("list the cameras and check the light through a fingertip on one"), run}};

} // namespace
} // namespace lumitra::cli
