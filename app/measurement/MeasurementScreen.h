#pragma once

#include "capture/LivePulseTrace.h"

#include "app/measurement/MainScreenServices.h"
#include "app/measurement/MeasurementLayout.h"
#include "measurement/MeasurementEvents.h"
#include "platform/foundation/TextSink.h"
#include "platform/ui/qt/ScreenController.h"

#include <QPoint>

#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace lumitra::measurement {
class MeasurementSession;
class MeasurementTraces;
} // namespace lumitra::measurement

namespace lumitra::platform::ui {
class CircularProgressBar;
class GaugeView;
class QtLivePulseTraceView;
struct GaugeScale;
} // namespace lumitra::platform::ui

namespace lumitra::app {

class CameraPanel;

// The measurement screen: gauges, progress rings and values for heart rate
// and SpO2, their checkboxes, the last values or the live trace in the
// centre, the instruction and status lines, START and STOP. It owns the
// measurement session and shows what the session tells it.
class MeasurementScreen final : public platform::ui::ScreenController, private platform::foundation::TextSink {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "MeasurementScreen";

    explicit MeasurementScreen(MainScreenServices services, QWidget* parent = nullptr);
    ~MeasurementScreen() override;

    // The elements the screen's operations use, by their names.
    struct Elements {
        QLabel* navBar = nullptr;
        QPushButton* beginButton = nullptr;
        QPushButton* stopButton = nullptr;
        QPushButton* buttonCheckboxHeartrate = nullptr;
        QPushButton* buttonCheckboxSpo2 = nullptr;
        QWidget* viewGaugeHeartrate = nullptr;
        QWidget* viewGaugeSpo2 = nullptr;
        platform::ui::GaugeView* gaugeHR = nullptr;
        platform::ui::GaugeView* gaugeSpo2 = nullptr;
        platform::ui::CircularProgressBar* circleprogressHeartrate = nullptr;
        platform::ui::CircularProgressBar* circleprogressSpo2 = nullptr;
        QLabel* labelHeartrate = nullptr;
        QLabel* labelSpo2 = nullptr;
        QLabel* labelSpo2Unit = nullptr; // "% SpO2", or why this measurement takes none
        QLabel* labelLastCaption = nullptr; // "LAST MEASUREMENT" and the record's date
        QLabel* labelLastHeartrate = nullptr;
        QLabel* labelLastSpo2 = nullptr;
        QWidget* viewLastMeasurements = nullptr;
        platform::ui::QtLivePulseTraceView* chartFourierView = nullptr;
        QWidget* viewCenter = nullptr;
        QLabel* labelGrey = nullptr;
        QLabel* labelRed = nullptr;
        QLabel* labelMeasuringHeartrate = nullptr;
        QLabel* labelMeasuringSpo2 = nullptr;
        QLabel* testLabel = nullptr;
        QLabel* labelGrade = nullptr; // a finished result's grade, in a gap of the hairline
        QPushButton* buttonOptions = nullptr;
        QPushButton* buttonHistory = nullptr;
        CameraPanel* cameraPanel = nullptr; // the camera choice, its picture and the light check
    };
    const Elements& elements() const { return e_; }
    measurement::MeasurementSession* session() const { return session_.get(); }
    capture::MeasurementCamera* camera() const { return camera_.get(); }

    float labelValuesFontSize() const { return labelValuesFontSize_; }
    bool runHeartrate() const { return runHeartrate_; }
    bool runSpo2() const { return runSpo2_; }

    // Lifecycle.
    void build() override;
    void aboutToShow(bool animated) override;
    void shown(bool animated) override;
    void aboutToHide(bool animated) override;
    void childrenPlaced() override;
    void prepareTransition(const QString& identifier, platform::ui::ScreenController* destination) override;
    // While a measurement runs.
    bool isBusy() const override;
    // The History button only where the history is not shown beside.
    void navigationChanged() override;
    // The last measurement as stored now, between measurements.
    void storeChanged() override;
    void didEnterBackground();
    void didBecomeActive();
    void cameraRequest();
    // The camera the user chose in the window, between measurements: the
    // camera object and the session are made anew for it.
    void chooseCamera(const capture::ChosenCamera& choice);
    // The preview before a measurement: the camera films and the panel
    // checks its light, until STOP of the check, START or the screen leaves.
    void startLightCheck();
    void stopLightCheck();
    bool isCheckingLight() const { return preview_ != nullptr; }

    // User actions.
    void beginButtonPush();
    void stopButtonPush();
    void buttonCheckboxHeartrateTapped();
    void buttonCheckboxSpo2Tapped();
    void swipeLeft();
    void swipeRight();

    // States.
    void showReady();
    void showStarting();
    void showMeasuring();
    void showLiveTrace();
    void showFinished();
    void showFinishedWithoutSpo2(const std::string& reason);
    // Under the SpO2 gauge: "% SpO2", or why this measurement takes no SpO2.
    void showSpo2Withheld(std::optional<processing::Spo2Withheld> reason);
    void showStoppedForWeakSignal();
    void showStopped();
    void showNoPulse(processing::PulseCheck check);
    void showSignalAdvice(processing::PulseCheck check);
    void showRecordingEnded();

    // What the session tells: the state, values, pop-ups and the trace.
    void onMeasurementEvent(const measurement::MeasurementEvent& event);

    // Values.
    void showHeartrate(float value);
    void showSpo2(float value);
    void showHeartrateDefault();
    void showSpo2Default();
    void setHeartrateGauge(float value, bool animated);
    void setSpo2Gauge(float value, bool animated);
    void setHeartrateProgress(double progress, bool animated);
    void setSpo2Progress(double progress, bool animated);
    void showFinalHeartrate(float value);
    void showFinalSpo2(float value);
    // The grade of the result shown, and what kept it from good; hidden
    // again when a measurement starts.
    void showGrade(const processing::ResultQuality& quality);
    void hideGrade();
    // "Quality: good", "Quality: fair · finger moved".
    static QString gradeText(const processing::ResultQuality& quality);
    void stopMeasuringEffects();

    // "%.0f" of a value, as every value label shows it.
    static QString valueText(float value);

protected:
    void placeChildren() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeGrade();
    bool showsDiagnostics() const;
    MeasurementLayout rows_; // where the rows sit at the screen's height
    void handOverFocus(QPushButton* from, QPushButton* to);
    void sayPendingWarnings();
    bool started_ = false; // START was pressed on this screen
    processing::PulseCheck advice_ = processing::PulseCheck::Collecting; // the newest finger check of this measurement
    std::string pendingCameraProblem_;
    std::string pendingSettingsProblem_;
    bool demonstration_ = false; // the camera is the bundled sample: nothing is stored
    void setText(const std::string& text) override;
    void buildElements();
    void buildNavigationBar();
    void buildShortcuts();
    void buildSelection();
    void buildGauges();
    void buildCentre();
    void buildStatusLines();
    void buildStartAndStop();
    void buildDiagnosticLine();
    void buildCameraPanel();
    // The camera object for the choice in force, and the session on it.
    void makeCameraAndSession();
    // The panel's entries, with what films now as the chosen one.
    void offerCameras();
    void setCheckboxImage(QPushButton* button, bool marked);
    // Flips a quantity's selection, its checkbox image and its gauge panel.
    void toggleSelection(bool& selected, QPushButton* checkbox, QWidget* gaugePanel);
    // The newest stored record in the last-measurement panel; true when
    // that changed what the panel shows.
    bool showLastValues();
    void showOnDial(platform::ui::GaugeView& gauge, const platform::ui::GaugeScale& dial, float value, bool animated);
    void resetGaugesAndValues(bool animated);
    void startLightSweeps();
    void showCameraStandIn();
    void showEnd(const measurement::measurement_event::MeasurementEnded& ended);
    // The session stops without an event: the screen goes away or behind.
    void stopSession();
    void showIdleControls();

    MainScreenServices services_;
    const platform::ui::Palette& palette_;
    Elements e_;
    std::unique_ptr<capture::MeasurementCamera> camera_;
    std::unique_ptr<capture::VideoProcessing> preview_; // films while the light is checked before a measurement
    // The live trace's model: the measured frames feed it, it hands the view its polyline.
    capture::LivePulseTrace trace_;
    std::unique_ptr<measurement::MeasurementTraces> data_; // what the session collects
    std::unique_ptr<measurement::MeasurementSession> session_;
    float labelValuesFontSize_ = 25.0f;
    bool runHeartrate_ = true;
    bool runSpo2_ = true;
    bool spo2Withheld_ = false; // the current measurement takes no SpO2 although it is selected
    int backgroundToken_ = 0;
    int activeToken_ = 0;
};

} // namespace lumitra::app
