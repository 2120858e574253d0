#pragma once

#include "platform/camera/FingertipModel.h"
#include "platform/camera/PacedCaptureDevice.h"

#include <memory>
#include <optional>

namespace lumitra::platform::camera {

// The synthetic fingertip as a back camera: BGRA frames of the pulse model
// at 15 a second, frame k showing the model at k/15 s. The frames are dark
// while the torch is off, as a fingertip on an unlit lens is. Without a
// duration it runs until stopped.
class SyntheticCaptureDevice final : public PacedCaptureDevice {
public:
    explicit SyntheticCaptureDevice(FingertipParameters parameters, std::optional<double> seconds = std::nullopt,
                                    CaptureCapabilities capabilities = {});

    const FingertipModel& model() const { return model_; }
    bool openInput(std::string& error) override;

protected:
    bool rewind(media::FrameSize size, std::string& error) override;
    bool advance(const DropReporter& dropped) override;
    media::SampleBuffer currentFrame() override;

private:
    FingertipModel model_;
    std::optional<double> seconds_;
    media::FrameSize size_;
    std::uint64_t next_ = 0;
    std::uint64_t current_ = 0;
    std::shared_ptr<media::BgraImage> image_;
};

} // namespace lumitra::platform::camera
