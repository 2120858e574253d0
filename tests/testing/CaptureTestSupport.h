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
class RecordingLevelsSink final : public capture::FrameLevelsSink {
public:
    struct Call {
        float red, green, blue, hr;
        platform::queue::MainQueue::Duration time;
    };

    RecordingLevelsSink(const platform::queue::MainQueue& queue, capture::VideoProcessing* camera = nullptr) : queue_(queue), camera_(camera) {}
    void takeLevels(const capture::FrameLevels& levels) override
    {
        if (camera_)
            camera_->setCounter(camera_->counter() + 1);
        calls.push_back({levels.red, levels.green, levels.blue, levels.pulse, queue_.now()});
    }

    std::vector<Call> calls;

private:
    const platform::queue::MainQueue& queue_;
    capture::VideoProcessing* camera_;
};

// Collects what a device stream hands over, without VideoProcessing.
class CollectingFrameSink final : public platform::camera::FrameStreamSink {
public:
    struct Frame {
        platform::media::SampleBuffer sample;
        platform::queue::MainQueue::Duration time;
    };
    explicit CollectingFrameSink(const platform::queue::MainQueue& queue) : queue_(queue) {}
    void frameDelivered(const platform::media::SampleBuffer& sample) override { delivered.push_back({sample, queue_.now()}); }
    void frameDropped(const platform::media::SampleBuffer& sample) override { dropped.push_back({sample, queue_.now()}); }

    std::vector<Frame> delivered;
    std::vector<Frame> dropped;

private:
    const platform::queue::MainQueue& queue_;
};

// A camera at the platform boundary that hands over a fixed script: each
// step drops `dropsBefore` frames, then delivers its sample.
class ScriptedCaptureDevice final : public platform::camera::PacedCaptureDevice {
public:
    struct Step {
        int dropsBefore = 0;
        platform::media::SampleBuffer sample;
    };

    ScriptedCaptureDevice(std::string name, platform::camera::CaptureDeviceType type, platform::camera::CaptureCapabilities capabilities = {},
                          std::vector<Step> steps = {})
        : platform::camera::PacedCaptureDevice(std::move(name), type, platform::camera::CaptureDevicePosition::Back, std::move(capabilities)),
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
    bool rewind(platform::media::FrameSize, std::string&) override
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
            dropped(platform::media::SampleBuffer{});
        return true;
    }
    platform::media::SampleBuffer currentFrame() override { return steps_[next_ - 1].sample; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// A frame of one colour.
std::shared_ptr<platform::media::BgraImage> uniformImage(int width, int height, std::uint8_t blue, std::uint8_t green,
                                        std::uint8_t red);

struct Colour {
    std::uint8_t blue, green, red;
};

// Writes a video in which colour i fills frames [i * framesEach, (i + 1) *
// framesEach); false with a message on failure.
bool writeColourVideo(const std::filesystem::path& file, const std::vector<Colour>& colours, int framesEach,
                      int framesPerSecond, int width, int height, std::string& error);

} // namespace lumitra::testing
