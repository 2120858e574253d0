#pragma once

#include "platform/foundation/DeviceLocale.h"
#include "platform/ui/Palette.h"
#include "history/Spo2CalibrationStore.h"
#include "lifecycle/Spo2CalibrationFlow.h"
#include "measurement/MeasurementServices.h"
#include "app/shared/MainLayout.h"
#include "platform/ui/qt/ScreenController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace lumitra::capture {
class FrameLevelsSink;
class MeasurementCamera;
} // namespace lumitra::capture

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::lifecycle {
class AppContext;
} // namespace lumitra::lifecycle

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::app {

class NavigationBar;

// Options › Calibrate SpO2: the steps of a calibration with a clip oximeter,
// the measurement with the app's camera, the oximeter's reading, and the
// camera's calibration as stored, to redo or remove. A presentation of
// lifecycle::Spo2CalibrationFlow, which holds the steps.
class Spo2CalibrationScreen final : public platform::ui::ScreenController {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = MainLayout::kSpo2CalibrationScreen;

    // What the screen works with; the app's from spo2CalibrationServices(),
    // a test's from fakes at the platform boundary.
    struct Services {
        const tuning::TuningSettings* settings = nullptr;
        std::string deviceRow;
        history::UserDefaults* defaults = nullptr;
        measurement::RunAfter runAfter;
        std::function<std::unique_ptr<capture::MeasurementCamera>()> makeCamera;
        std::function<void(capture::MeasurementCamera&, capture::FrameLevelsSink&)> setLevelsSink;
        // The camera's calibration source; none for the sample or an unnamed recording.
        std::function<std::optional<history::CalibrationSource>(const capture::MeasurementCamera&)> calibrationSource;
        std::function<platform::foundation::Instant()> now;
        // The locale and zone dates are shown in; missing: this machine's.
        platform::foundation::DeviceLocale locale = platform::foundation::DeviceLocale::ofThisMachine();
        // The colours the screen is built in; missing: the light scheme's.
        const platform::ui::Palette* palette = &platform::ui::Palette::light();
    };

    explicit Spo2CalibrationScreen(Services services, QWidget* parent = nullptr);
    ~Spo2CalibrationScreen() override;

    void build() override;
    void aboutToHide(bool animated) override;
    bool isBusy() const override;
    void storeChanged() override;

    // The buttons' actions, as a tap runs them.
    void startOrStop();
    void saveReading();
    void removeCalibration();

    lifecycle::Spo2CalibrationFlow* flow() const { return flow_.get(); }
    QLabel* statusLabel() const { return status_; }
    QLabel* problemLabel() const { return problem_; }
    QLineEdit* readingField() const { return reading_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* removeButton() const { return remove_; }

protected:
    void placeChildren() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QString statusText() const;

    Services services_;
    const platform::ui::Palette& palette_;
    std::unique_ptr<capture::MeasurementCamera> camera_;
    std::unique_ptr<lifecycle::Spo2CalibrationFlow> flow_;
    NavigationBar* bar_;
    QScrollArea* scroll_;
    QLabel* cameraLabel_;
    QLabel* steps_;
    QLabel* status_;
    QProgressBar* progress_;
    QWidget* readingRow_;
    QLineEdit* reading_;
    QPushButton* save_;
    QLabel* problem_;
    QPushButton* start_;
    QPushButton* remove_;
};

// The application's services for the screen, on the run's context.
Spo2CalibrationScreen::Services spo2CalibrationServices(lifecycle::AppContext& context);

} // namespace lumitra::app
