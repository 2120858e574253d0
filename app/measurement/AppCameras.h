#pragma once

#include "history/Spo2CalibrationStore.h"
#include "measurement/MeasurementServices.h"
#include "platform/camera/CameraChoice.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumitra::capture {
class FrameLevelsSink;
class VideoProcessing;
} // namespace lumitra::capture

namespace lumitra::platform::camera {
class CameraPlatform;
} // namespace lumitra::platform::camera

namespace lumitra::platform::queue {
class MainQueue;
} // namespace lumitra::platform::queue

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::app {


// The measurement screen's camera object: the cameras, the frame colour
// extraction, and the controls the measurement uses.
class AppCamera final : public capture::MeasurementCamera {
public:
    // Sets the cameras up for `deviceRow`'s camera modes.
    AppCamera(const platform::camera::CameraChoice& choice, const tuning::TuningSettings& settings, std::string deviceRow, platform::queue::MainQueue& queue);
    ~AppCamera() override;

    // What stands in for the camera, for the status line: empty for the
    // machine's own camera.
    const std::string& standIn() const { return standIn_; }
    // The bundled sample measures: its values are nobody's and not stored.
    bool isDemonstration() const { return demonstration_; }
    // Why the chosen recording is not used, for a message at launch; empty
    // when nothing went wrong.
    const std::string& problem() const { return problem_; }
    // The camera whose SpO2 calibration applies: the machine's by its
    // description, a recording by the name given for its camera; none for
    // the sample.
    std::optional<history::CalibrationSource> calibrationSource() const;
    void setLevelsSink(capture::FrameLevelsSink& delegate);

    bool startRecording() override;
    capture::CameraStartProblem startProblem() const override;
    void stopRecording() override;
    int counter() const override;
    void setCounter(int counter) override;
    bool isTorchOff() override;
    void switchTorchAndFlashOn() override;

private:
    std::unique_ptr<platform::camera::CameraPlatform> cameras_;
    std::unique_ptr<capture::VideoProcessing> video_;
    std::string standIn_;
    std::string problem_;
    bool demonstration_ = false;
    std::optional<std::string> recordingCameraName_; // the recording's, when one is measured
};

} // namespace lumitra::app
