#pragma once

#include "measurement/MeasurementServices.h"
#include "platform/camera/CameraChoice.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumitra {

class CameraPlatform;
class MainQueue;
class TuningSettings;
class FrameLevelsSink;
class VideoProcessing;

// The measurement screen's camera object: the cameras, the frame colour
// extraction, and the controls the measurement uses.
class AppCamera final : public MeasurementCamera {
public:
    // Sets the cameras up for `deviceRow`'s camera modes.
    AppCamera(const CameraChoice& choice, const TuningSettings& settings, std::string deviceRow, MainQueue& queue);
    ~AppCamera() override;

    // What stands in for the camera, for the status line: empty for the
    // machine's own camera.
    const std::string& standIn() const { return standIn_; }
    // The bundled sample measures: its values are nobody's and not stored.
    bool isDemonstration() const { return demonstration_; }
    // Why the chosen recording is not used, for a message at launch; empty
    // when nothing went wrong.
    const std::string& problem() const { return problem_; }
    void setLevelsSink(FrameLevelsSink& delegate);

    bool startRecording() override;
    CameraStartProblem startProblem() const override;
    void stopRecording() override;
    int counter() const override;
    void setCounter(int counter) override;
    bool isTorchOff() override;
    void switchTorchAndFlashOn() override;

private:
    std::unique_ptr<CameraPlatform> cameras_;
    std::unique_ptr<VideoProcessing> video_;
    std::string standIn_;
    std::string problem_;
    bool demonstration_ = false;
};

} // namespace lumitra
