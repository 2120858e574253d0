/*
 * Turns what is known about cameras and the light on a fingertip into text for the user. The
 * functions only build strings from what they are given; printing and exit codes are left to the
 * caller. The camera list puts each camera's formats through formatList, which merges duplicate
 * sizes. The live line and the final verdict share lightAdvice, so a light problem is worded the
 * same during a check and after it.
 */
#include "cli/CameraWords.h"
#include "platform/foundation/Translation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace lumitra::cli {

namespace {

using platform::camera::CaptureMode::kLocked;

// Rounds both rates before comparing them: 29.97 and 30 give "30 fps", and 5 and 10 give "5-10
// fps". A lowest rate of zero or less is taken as not known, so only the highest is shown.
std::string rateText(float low, float high)
{
    char text[40];
    if (std::lround(low) == std::lround(high) || low <= 0)
        std::snprintf(text, sizeof text, "%ld fps", std::lround(high));
    else
        std::snprintf(text, sizeof text, "%ld-%ld fps", std::lround(low), std::lround(high));
    return text;
}

// Returns a whole phrase for each case, so that a translator never has to join parts of a
// sentence.
const char* heldFixed(bool can) { return can ? _("can be held fixed") : _("cannot be held fixed (the camera adjusts it by itself)"); }

} // namespace

std::string formatList(std::vector<platform::camera::CaptureFormatOption> formats)
{
    // A size offered in several pixel formats is listed once, with the
    // widest range of rates among them.
    std::map<std::pair<int, int>, std::pair<float, float>> sizes;
    for (const auto& format : formats) {
        // The area comes first in the key, so the map sorts sizes from small to large, and the
        // width separates shapes of equal area. 640x480 becomes (307200, 640) and stands before
        // 1280x720 with (921600, 1280).
        const auto key = std::pair(format.width * format.height, format.width);
        auto [at, added] = sizes.try_emplace(key, format.minFrameRate, format.maxFrameRate);
        // try_emplace leaves an existing entry alone, so a repeated size only widens its range:
        // 30-30 joined with 5-10 becomes 5-30.
        if (!added) {
            at->second.first = std::min(at->second.first, format.minFrameRate);
            at->second.second = std::max(at->second.second, format.maxFrameRate);
        }
    }
    std::string text;
    for (const auto& [key, rates] : sizes) {
        if (!text.empty())
            text += ", ";
        // The height is not stored but worked out from the key: 307200 / 640 = 480. The max keeps
        // a reported width of 0 from dividing by zero.
        const int width = key.second;
        text += withValues(_("%1 at %2"), {std::to_string(width) + "x" + std::to_string(key.first / std::max(width, 1)),
                                            rateText(rates.first, rates.second)});
    }
    return text.empty() ? std::string(_("none listed")) : text;
}

std::string cameraList(const std::vector<std::shared_ptr<platform::camera::CaptureDevice>>& cameras,
                       const platform::camera::CaptureDevice* measured)
{
    std::string text;
    int number = 0;
    for (const auto& camera : cameras) {
        // The measuring camera is found by object identity, not by id, so the pointer must be to
        // one of the objects in this list. A null pointer marks none.
        text += std::to_string(++number) + ". " + camera->localizedName() + (camera.get() == measured ? _(" (measures)") : "") + "\n";
        text += _("   id:            ") + camera->uniqueId() + "\n";
        text += _("   formats:       ") + formatList(camera->formats()) + "\n";
        text += std::string(_("   exposure:      ")) + heldFixed(camera->isExposureModeSupported(kLocked)) + "\n";
        text += std::string(_("   white balance: ")) + heldFixed(camera->isWhiteBalanceModeSupported(kLocked)) + "\n";
        text += std::string(_("   light:         ")) +
                (camera->hasTorch() ? _("has one (or a lamp is said to light the finger)")
                                    : _("none of its own: light the finger with a lamp or a phone's torch (--external-light)")) +
                "\n";
    }
    return text;
}

const char* lightAdvice(capture::LightProblem problem)
{
    // The phrases start in lower case and have no full stop, because they are placed inside other
    // sentences. There is no default, so a compiler can warn when a new problem has no words.
    switch (problem) {
    case capture::LightProblem::Dark:
        return _("too dark: put a lamp or a phone's torch right behind your fingertip, so that the light shines through it");
    case capture::LightProblem::NotRed:
        return _("not the red of light through a finger: cover the whole lens with your fingertip and light it from behind");
    case capture::LightProblem::Uneven:
        return _("uneven: part of the lens is not covered; rest the middle of your fingertip on the middle of the lens");
    case capture::LightProblem::Clipped:
        return _("too bright: the red is at the camera's limit; move the light a little away from your finger");
    }
    return "";
}

std::string lightCheckLine(const capture::LightCheckTally& tally, double elapsed, double seconds)
{
    char text[300];
    const auto& latest = tally.latest();
    // Before the first frame there is no latest result, so that is tested first. The problem is
    // read only for a frame that is not good.
    const std::string now = !latest ? _("no picture yet") : latest->good() ? _("good light") : lightAdvice(*latest->problem);
    std::snprintf(text, sizeof text, _("%4.1f of %.0f s, %d of %d frames lit well: %s"), elapsed, seconds, tally.goodFrames(),
                  tally.frames(), now.c_str());
    return text;
}

std::string lightCheckVerdict(const capture::LightCheckOutcome& outcome)
{
    const std::string& name = outcome.cameraName;
    // A camera that never started has no frames worth counting, so each start problem returns its
    // own message, and only None goes on to the tally.
    switch (outcome.startProblem) {
    case capture::CameraStartProblem::None: break;
    case capture::CameraStartProblem::NoCamera: return _("no camera found on this computer\n");
    case capture::CameraStartProblem::NoTorch:
        return withValues(_("%1 has no light of its own: put a lamp or a phone's torch behind your fingertip and pass --external-light\n"), {name});
    case capture::CameraStartProblem::CannotOpen:
        return withValues(_("%1 cannot be opened (is another program using it?); --verbose says why\n"), {name});
    }
    const capture::LightCheckTally& tally = outcome.tally;
    char counts[160];
    std::snprintf(counts, sizeof counts, _("%d of %d frames were lit well (even, bright red, not clipped), at %.1f frames a second"),
                  tally.goodFrames(), tally.frames(), outcome.framesPerSecond());
    if (outcome.willDo())
        return withValues(_("%1 will do: %2.\n"), {name, counts});
    // The reasons are gathered one after another, since a check can fail on both frame rate and
    // light. A camera that stopped early is not also called slow, which would send the user after
    // the wrong cause.
    std::string text = withValues(_("%1 will not do yet: %2.\n"), {name, counts});
    if (outcome.sourceEnded)
        text += _("The camera stopped delivering pictures before the check was over.\n");
    else if (!outcome.enoughFrames())
        text += _("A measurement needs about 15 frames a second: close other programs that use the camera, or choose a smaller "
                  "format or another camera.\n");
    // Only the most frequent problem is named, so that the user has one thing to change first.
    if (!tally.mostlyGood())
        if (const auto problem = tally.commonestProblem())
            text += withValues(_("Most frames were %1.\n"), {lightAdvice(*problem)});
    return text;
}

} // namespace lumitra::cli
