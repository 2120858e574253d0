// The measurement screen's services as the application runs them. This is
// the one place that chooses the camera, the trace model and the stores.
#include "app/MainLayout.h"
#include "app/MainScreenServices.h"
#include "app/MainViewController.h"
#include "measurement/Data.h"
#include "measurement/TuningSettings.h"
#include "platform/AlertPresenter.h"
#include "platform/Log.h"
#include "platform/qt/QtAlertPresenter.h"
#include "platform/qt/QtChartFourierView.h"
#include "platform/qt/ScreenNavigator.h"
#include "processing/HeartrateProcessing.h"
#include "processing/Spo2Processing.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace lumitra {
namespace {

// This build has no camera devices: starting reports failure, which the
// measurement control answers with its camera error pop-up.
class NoCameraDevice final : public MeasurementCamera {
public:
    bool startRecording() override
    {
        counter_ = 0;
        LUMITRA_WARNING("no camera device is available in this build");
        return false;
    }
    void stopRecording() override {}
    int counter() const override { return counter_; }
    void setCounter(int counter) override { counter_ = counter; }
    bool isTorchOff() override { return true; }
    void switchTorchAndFlashOn() override {}

private:
    int counter_ = 0;
};

// Links the trace view to the control until the trace model joins: the
// model will keep the newest values and hand the view its polyline on
// updateChart. Without a camera no values arrive; a reset clears the view.
class TraceViewLink final : public PulseTraceSink {
public:
    explicit TraceViewLink(QtChartFourierView& view) : view_(view) {}
    void reset() override { view_.setPolyline({}); }
    void addDataPoint(float) override {}
    void updateChart() override { view_.update(); }

private:
    QtChartFourierView& view_;
};

// The history and health stores are not part of this build: a finished
// measurement cannot be kept, and the log says so.
class NoHistoryRecorder final : public MeasurementRecorder {
public:
    void saveHeartrate(double heartrate, double spo2, std::chrono::system_clock::time_point,
                       const LabelFlags&) override
    {
        LUMITRA_WARNING("no history store: measurement %.0f bpm, %.0f %% not stored", heartrate, spo2);
    }
    void setLastHeartrate(float) override {}
    void setLastSpo2(float) override {}
    void writeHeartrateToHealth(double) override {}
    void writeSpo2ToHealth(double) override {}
    void recordSignificantEvent() override {}
};

void presentByName(ScreenController& from, const char* identifier, Presentation presentation)
{
    ScreenNavigator* navigator = from.navigator();
    if (!navigator)
        return;
    ScreenController* screen = navigator->instantiateViewControllerWithIdentifier(QString::fromLatin1(identifier));
    if (!screen)
        return;
    if (presentation == Presentation::Modal)
        navigator->presentViewController(screen);
    else
        navigator->pushViewController(screen);
}

} // namespace

MainScreenServices makeMainScreenServices(AlertPresenter& alerts)
{
    MainScreenServices services;
    services.settings = &TuningSettings::shared();
    services.data = &Data::instance();
    services.heartrateProcessing = &HeartrateProcessing::instance();
    services.spo2Processing = &Spo2Processing::instance();
    services.alerts = &alerts;
    services.runAfter = [](double delaySeconds, std::function<void()> work) {
        const int milliseconds = static_cast<int>(std::lround(std::max(0.0, delaySeconds) * 1000.0));
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(work));
    };

    services.makeCamera = [] { return std::make_unique<NoCameraDevice>(); };
    services.setVideoDelegate = [](MeasurementCamera&, MainScreenServices::FrameReceiver) {};
    // Qt 6.4 on the desktop has no camera permission: access is granted.
    services.cameraAccess.authorizationStatus = [] { return CameraAuthorization::Authorized; };
    services.cameraAccess.requestAccess = [](std::function<void(bool)> answer) { answer(true); };

    services.makeTrace = [](QtChartFourierView& view) { return std::make_unique<TraceViewLink>(view); };
    services.recorder = std::make_shared<NoHistoryRecorder>();
    services.lastHeartrate = [] { return std::optional<float>(); };
    services.lastSpo2 = [] { return std::optional<float>(); };

    services.showIntro = [](ScreenController& from) {
        presentByName(from, MainLayout::kIntroScreen, Presentation::Modal);
    };
    services.showFaq = [](ScreenController& from) { presentByName(from, MainLayout::kFaqScreen, Presentation::Push); };
    return services;
}

namespace {
const ScreenRegistration mainScreen(QString::fromLatin1(MainViewController::kIdentifier), [] {
    AlertPresenter* alerts = frontAlertPresenter();
    if (!alerts) {
        setFrontAlertPresenter(std::make_shared<QtAlertPresenter>());
        alerts = frontAlertPresenter();
    }
    return new MainViewController(makeMainScreenServices(*alerts));
});
} // namespace

} // namespace lumitra
