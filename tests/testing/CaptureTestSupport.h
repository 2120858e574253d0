#pragma once

#include "capture/FrameLevelsSink.h"
#include "capture/VideoProcessing.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/queue/MainQueue.h"
#include "platform/camera/PacedCaptureDevice.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumitra::testing {

// Keeps every frame's values with the queue time they arrived at, and
// raises the camera's counter as the measurement control does.
class RecordingLevelsSink final : public FrameLevelsSink {
public:
    struct Call {
        float red, green, blue, hr;
        MainQueue::Duration time;
    };

    RecordingLevelsSink(const MainQueue& queue, VideoProcessing* camera = nullptr) : queue_(queue), camera_(camera) {}
    void takeLevels(const FrameLevels& levels) override
    {
        if (camera_)
            camera_->setCounter(camera_->counter() + 1);
        calls.push_back({levels.red, levels.green, levels.blue, levels.pulse, queue_.now()});
    }

    std::vector<Call> calls;

private:
    const MainQueue& queue_;
    VideoProcessing* camera_;
};

// Collects what a device stream hands over, without VideoProcessing.
class CollectingFrameSink final : public FrameStreamSink {
public:
    struct Frame {
        SampleBuffer sample;
        MainQueue::Duration time;
    };
    explicit CollectingFrameSink(const MainQueue& queue) : queue_(queue) {}
    void frameDelivered(const SampleBuffer& sample) override { delivered.push_back({sample, queue_.now()}); }
    void frameDropped(const SampleBuffer& sample) override { dropped.push_back({sample, queue_.now()}); }

    std::vector<Frame> delivered;
    std::vector<Frame> dropped;

private:
    const MainQueue& queue_;
};

// A camera at the platform boundary that hands over a fixed script: each
// step drops `dropsBefore` frames, then delivers its sample.
class ScriptedCaptureDevice final : public PacedCaptureDevice {
public:
    struct Step {
        int dropsBefore = 0;
        SampleBuffer sample;
    };

    ScriptedCaptureDevice(std::string name, CaptureDeviceType type, CaptureCapabilities capabilities = {},
                          std::vector<Step> steps = {})
        : PacedCaptureDevice(std::move(name), type, CaptureDevicePosition::Back, std::move(capabilities)),
          steps_(std::move(steps))
    {
    }

    bool openInput(std::string& error) override
    {
        if (!openError.empty()) {
            error = openError;
            return false;
        }
        return true;
    }
    std::string openError;

protected:
    bool rewind(FrameSize, std::string&) override
    {
        next_ = 0;
        return true;
    }
    bool advance(const DropReporter& dropped) override
    {
        if (next_ >= steps_.size())
            return false;
        const Step& step = steps_[next_++];
        for (int i = 0; i < step.dropsBefore; ++i)
            dropped(SampleBuffer{});
        return true;
    }
    SampleBuffer currentFrame() override { return steps_[next_ - 1].sample; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// A frame of one colour.
std::shared_ptr<BgraImage> uniformImage(int width, int height, std::uint8_t blue, std::uint8_t green,
                                        std::uint8_t red);

struct Colour {
    std::uint8_t blue, green, red;
};

// Writes a video in which colour i fills frames [i * framesEach, (i + 1) *
// framesEach); false with a message on failure.
bool writeColourVideo(const std::filesystem::path& file, const std::vector<Colour>& colours, int framesEach,
                      int framesPerSecond, int width, int height, std::string& error);

} // namespace lumitra::testing
