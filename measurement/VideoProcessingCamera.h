#pragma once

#include "measurement/MeasurementServices.h"

namespace lumitra {

class VideoProcessing;

// The camera object as the measurement control drives it.
class VideoProcessingCamera final : public MeasurementCamera {
public:
    explicit VideoProcessingCamera(VideoProcessing& video) : video_(video) {}

    bool startRecording() override;
    void stopRecording() override;
    int counter() const override;
    void setCounter(int counter) override;
    bool isTorchOff() override;
    void switchTorchAndFlashOn() override;

private:
    VideoProcessing& video_;
};

} // namespace lumitra
