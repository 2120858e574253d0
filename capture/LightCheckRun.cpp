/*
 * Films for a set time and tallies the light of the frames as they arrive. The caller's queue runs
 * inside runLightCheck(), and the picture observer, the end of a recording and a timer all work
 * through it. Whichever end comes first stops the camera and the queue, and the outcome is
 * returned once the queue has stopped.
 */
#include "capture/LightCheckRun.h"

#include "capture/FrameLevelsSink.h"
#include "capture/VideoProcessing.h"

namespace lumitra::capture {

namespace {

// Ends the check early when a recording runs out.
class EndWatch final : public FrameLevelsSink {
public:
    explicit EndWatch(std::function<void()> ended) : ended_(std::move(ended)) {}
    void takeLevels(const FrameLevels&) override {}
    void sourceEnded() override { ended_(); }

private:
    std::function<void()> ended_;
};

} // namespace

LightCheckOutcome runLightCheck(platform::camera::CameraPlatform& cameras, const tuning::TuningSettings& settings,
                                platform::queue::MainQueue& queue, const std::string& deviceRow, double seconds,
                                const std::function<void(const LightCheckTally&, double elapsed)>& progress)
{
    LightCheckOutcome outcome;
    VideoProcessing camera(cameras, settings, queue, deviceRow);
    const auto device = camera.backFacingCamera();
    if (device)
        outcome.cameraName = device->localizedName();
    // The clock starts before the camera does, so start-up time counts too: 100 frames in 10
    // seconds are 10 a second, below the 12 required.
    const platform::queue::MainQueue::Duration started = queue.now();
    const auto elapsed = [&] { return platform::queue::durationToSeconds(queue.now() - started); };
    bool finished = false;
    const auto finish = [&] {
        // Several paths lead here. Only the first may set the time, or a later call would lengthen
        // it.
        if (finished)
            return;
        finished = true;
        outcome.seconds = elapsed();
        camera.stopRecording();
        queue.stop();
    };
    EndWatch endWatch([&] {
        outcome.sourceEnded = true;
        finish();
    });
    camera.setLevelsSink(&endWatch);
    camera.setPictureObserver([&](platform::media::PixelBuffer& pixels) {
        if (finished)
            return;
        if (const auto verdict = LightCheck::ofFrame(pixels))
            outcome.tally.add(*verdict);
        else
            outcome.tally.addUnreadable();
        if (progress)
            progress(outcome.tally, elapsed());
    });
    // On this path seconds stays 0, for which framesPerSecond() gives 0.
    if (!camera.startRecording()) {
        outcome.startProblem = camera.startProblem();
        return outcome;
    }
    camera.switchTorchAndFlashOn();
    // A check that ended early leaves its timer on the queue: it does nothing then.
    const auto running = std::make_shared<bool>(true);
    // finish lives on this function's stack. Once the function returns, running is gone and the
    // weak pointer has expired, so a late timer does not call it.
    queue.postAfter(platform::queue::secondsToDuration(seconds), [&finish, alive = std::weak_ptr<bool>(running)] {
        if (!alive.expired())
            finish();
    });
    queue.run();
    // Covers a queue that was stopped from elsewhere: the camera is still stopped and the time
    // still recorded.
    finish();
    return outcome;
}

} // namespace lumitra::capture
