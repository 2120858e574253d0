// Screenshots of each state of the measurement screen and of each pop-up
// kind, saved as test artefacts in $LUMITRA_SCREENSHOT_DIR (default:
// the build tree).
#include "testing/RunColourScheme.h"
#include "testing/qt/ScreenshotSupport.h"
#include "testing/qt/QtTestSupport.h"

#include "app/measurement/MeasurementPopups.h"
#include "app/measurement/SignalAdviceText.h"
#include "measurement/MeasurementReport.h"
#include "measurement/MeasurementSession.h"
#include "platform/ui/qt/AlertPopup.h"
#include "platform/ui/qt/QtAlertPresenter.h"

#include <QDir>
#include <QMessageBox>

#include <cmath>
#include <functional>

namespace lumitra::app {
namespace {

using testing::ScreenFixture;
using testing::settle;

void save(QWidget* widget, const QString& name) { testing::saveScreenshot(widget, name); }

// A fingertip-like pulse in the trace view's coordinates.
QPolygonF pulsePolyline(double height)
{
    QPolygonF line;
    // Leaves 5 above and 5 below the curve. At a height of 100 the band is 90: a beat of 0 lies at
    // y = 95 and a beat of 1 at y = 5, since y grows downwards.
    const double band = std::floor(height) - 10.0;
    for (int i = 0; i < 90; ++i) {
        // A beat lasts 13 points. At 3 units a point that is 39 units, so the 90 points hold
        // almost seven beats and end at x = 267.
        const double phase = std::fmod(i / 13.0, 1.0);
        // A tall narrow bump a quarter into the beat and a lower, wider one just past its middle.
        // They overlap, so the sum is capped at 1 below to keep the curve inside the band.
        const double beat = std::exp(-std::pow((phase - 0.25) / 0.08, 2.0)) +
                            0.35 * std::exp(-std::pow((phase - 0.55) / 0.12, 2.0));
        line << QPointF(3.0 * i, 5.0 + band - band * std::min(1.0, beat));
    }
    return line;
}

// One picture of the screen. The name ends up both in the test's name and in the file's name, so
// it must be unique and made of letters and digits, as GoogleTest asks.
struct ShotCase {
    const char* name;
    std::function<void(ScreenFixture&)> arrange;
};

// Readings in the middle of a measurement. Each use comes after startMeasuring, and the two
// progress values differ so that the picture tells them apart.
void measuringValues(ScreenFixture& f)
{
    f.screen->showHeartrate(68);
    f.screen->setHeartrateGauge(68, false);
    f.screen->setHeartrateProgress(0.45, false);
    f.screen->showSpo2(97);
    f.screen->setSpo2Gauge(97, false);
    f.screen->setSpo2Progress(0.6, false);
}

// Measuring, and the session tells what the frames show on the lens.
void adviceShown(ScreenFixture& f, processing::PulseCheck check)
{
    // The session has to be started first; the advice then comes in as an event, the way the
    // session reports it, and not through a direct call of a show method.
    f.startMeasuring();
    f.screen->onMeasurementEvent(measurement::measurement_event::SignalAdvice{check});
}

class ScreenshotTest : public ::testing::TestWithParam<ShotCase> {};

TEST_P(ScreenshotTest, StateOfTheMeasurementScreen)
{
    // Each case gets a fresh fixture, so nothing one case arranged can show in the next picture.
    ScreenFixture f(71.0f, 98.0f);
    GetParam().arrange(f);
    settle(f.screen.get());
    // The case "measuring" is saved as "state-measuring"; the pop-ups below use the prefix
    // "popup-", which keeps the two sets apart.
    save(f.screen.get(), QStringLiteral("state-") + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    States, ScreenshotTest,
    ::testing::Values(
        ShotCase{"initial", [](ScreenFixture&) {}},
        ShotCase{"tappedStart", [](ScreenFixture& f) { f.screen->showStarting(); }},
        ShotCase{"measuring",
                 [](ScreenFixture& f) {
                     f.startMeasuring();
                     measuringValues(f);
                 }},
        ShotCase{"chart",
                 [](ScreenFixture& f) {
                     f.startMeasuring();
                     measuringValues(f);
                     // The curve is computed from the view's own height, so it fits whatever size
                     // the layout gave the view.
                     f.e().chartFourierView->setPolyline(pulsePolyline(f.e().chartFourierView->height()));
                     f.screen->showLiveTrace();
                 }},
        ShotCase{"done",
                 [](ScreenFixture& f) {
                     f.startMeasuring();
                     measuringValues(f);
                     f.screen->showLiveTrace();
                     // The trace is settled before the end is arranged, so the finished state is
                     // reached from a screen that already shows it.
                     settle(f.screen.get());
                     f.screen->setHeartrateProgress(1, false);
                     f.screen->setSpo2Progress(1, false);
                     f.screen->showHeartrate(69);
                     f.screen->setHeartrateGauge(69, false);
                     f.screen->showFinalHeartrate(69);
                     f.screen->showSpo2(97);
                     f.screen->showFinalSpo2(97);
                     // The end follows a fixed order: stop the session, put the result in the
                     // recorder, then show the finished state and its grade.
                     f.session().stopRunning();
                     // Stamped an hour after kStoredBefore, so this record is the newer of the two
                     // times.
                     f.recorder->records.push_back({69, 97, {}, {}, {}, ScreenFixture::kStoredBefore + std::chrono::hours(1)});
                     f.screen->showFinished();
                     f.screen->showGrade(processing::ResultQuality{processing::QualityGrade::Good, {}, {}});
                 }},
        ShotCase{"doneWithoutSpo2",
                 [](ScreenFixture& f) {
                     f.startMeasuring();
                     f.screen->setHeartrateProgress(1, false);
                     f.screen->showHeartrate(69);
                     f.screen->setHeartrateGauge(69, false);
                     f.screen->showFinalHeartrate(69);
                     f.screen->showSpo2Default();
                     f.session().stopRunning();
                     // The second value is 0 where the "done" case has 97: this measurement ended
                     // with a heart rate but no SpO2.
                     f.recorder->records.push_back({69, 0, {}, {}, {}, ScreenFixture::kStoredBefore + std::chrono::hours(1)});
                     // The words come from the app's own text function, so the picture follows
                     // when they change.
                     f.screen->showFinishedWithoutSpo2(spo2GivenUpText(measurement::MeasurementEnd::Spo2Unmeasurable));
                     // The only grade here with a concern attached; it shows how the screen names
                     // a reason for a lower grade.
                     f.screen->showGrade(processing::ResultQuality{processing::QualityGrade::Fair, {}, {processing::QualityConcern::Moved}});
                 }},
        ShotCase{"doneNeedsCalibration",
                 [](ScreenFixture& f) {
                     f.startMeasuring();
                     // SpO2 is withheld while the heart rate is still being measured, so this
                     // comes before the final heart rate and not at the end.
                     f.screen->showSpo2Withheld(processing::Spo2Withheld::NeedsCalibration);
                     f.screen->setHeartrateProgress(1, false);
                     f.screen->showHeartrate(69);
                     f.screen->setHeartrateGauge(69, false);
                     f.screen->showFinalHeartrate(69);
                     f.session().stopRunning();
                     f.recorder->records.push_back({69, 0, {}, {}, {}, ScreenFixture::kStoredBefore + std::chrono::hours(1)});
                     f.screen->showFinishedWithoutSpo2(spo2WithheldText(processing::Spo2Withheld::NeedsCalibration).status);
                     f.screen->showGrade(processing::ResultQuality{processing::QualityGrade::Good, {}, {}});
                 }},
        ShotCase{"afterLowSig",
                 [](ScreenFixture& f) {
                     f.startMeasuring();
                     f.screen->showHeartrate(72);
                     f.screen->setHeartrateGauge(72, false);
                     f.screen->setHeartrateProgress(0.3, false);
                     f.screen->showSpo2Default();
                     // No record is added here: the measurement broke off at 0.3 of the heart
                     // rate's progress and has no result to keep.
                     f.session().stopRunning();
                     f.screen->showStoppedForWeakSignal();
                 }},
        ShotCase{"adviceTooDark", [](ScreenFixture& f) { adviceShown(f, processing::PulseCheck::Dark); }},
        ShotCase{"adviceNoFinger", [](ScreenFixture& f) { adviceShown(f, processing::PulseCheck::NoFinger); }},
        ShotCase{"adviceTooBright", [](ScreenFixture& f) { adviceShown(f, processing::PulseCheck::Clipped); }},
        ShotCase{"adviceMoving", [](ScreenFixture& f) { adviceShown(f, processing::PulseCheck::Moved); }},
        ShotCase{"adviceNoPulse", [](ScreenFixture& f) { adviceShown(f, processing::PulseCheck::NoPulse); }},
        ShotCase{"advicePulseFound",
                 [](ScreenFixture& f) {
                     // Advice first, values second, so the picture shows the "pulse" advice
                     // together with running numbers.
                     adviceShown(f, processing::PulseCheck::Pulse);
                     measuringValues(f);
                 }},
        ShotCase{"afterNoPulse",
                 [](ScreenFixture& f) {
                     // No values are set before the stop, since without a pulse there was nothing
                     // to show; the check passed at the end is the cause the screen reports.
                     f.startMeasuring();
                     f.session().stopRunning();
                     f.screen->showNoPulse(processing::PulseCheck::Dark);
                 }},
        ShotCase{"tappedStop",
                 [](ScreenFixture& f) {
                     f.startMeasuring();
                     measuringValues(f);
                     f.session().stopRunning();
                     f.screen->showStopped();
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The request is a function, so it is built inside the running test and not when the cases are
// registered.
struct PopupShot {
    const char* name;
    std::function<platform::ui::PopupRequest()> request;
};

class PopupScreenshotTest : public ::testing::TestWithParam<PopupShot> {};

TEST_P(PopupScreenshotTest, PopupOverTheMeasurementScreen)
{
    ScreenFixture f(71.0f, 98.0f);
    // Declared before the presenter that is handed it, so it is destroyed after it. The scheme is
    // chosen before the pop-up opens, so the pop-up is drawn in the colours of this run.
    platform::ui::ColourSchemeInUse colours;
    colours.use(testing::runColourScheme());
    platform::ui::QtAlertPresenter presenter(colours, [&] { return f.screen.get(); });
    presenter.showPopup(GetParam().request());
    settle(f.screen.get());
    // Gives the pop-up time to come up fully; without the wait the picture could catch it half
    // shown.
    QTest::qWait(300);
    // Stops before saving if the pop-up did not open, or a bare screen would be stored as its
    // picture.
    ASSERT_EQ(presenter.openPopups().size(), 1u);
    save(f.screen.get(), QStringLiteral("popup-") + QString::fromLatin1(GetParam().name));
}

// Defaults shared by the pop-up cases: a "Done" button and closing on a tap outside. Cases that
// need something else change the returned request.
platform::ui::PopupRequest styled(platform::ui::PopupKind kind, const char* title, const char* text, const char* close = "Done")
{
    platform::ui::PopupRequest request;
    request.kind = kind;
    request.title = title;
    request.subtitle = text;
    request.closeButtonTitle = close;
    request.closeOnTapOutside = true;
    return request;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PopupScreenshotTest,
    ::testing::Values(
        PopupShot{"warning",
                  [] {
                      // The bytes C2 BD are the half sign in UTF-8. The hex escape ends at the '-'
                      // after it; a digit or a letter from a to f there would be read as part of
                      // the escape.
                      auto r = styled(platform::ui::PopupKind::Warning, "Got problems?",
                                      "If you keep getting '--' spo2 values, remove your finger, then press START, and "
                                      "replace your finger on the camera lens after \xC2\xBD-1 second.");
                      r.buttons.push_back({"Read FAQ", {}, {}});
                      return r;
                  }},
        PopupShot{"info",
                  [] { return styled(platform::ui::PopupKind::Info, "Heads up", "Lumitra is a tool for sports users, not for medical use."); }},
        PopupShot{"error",
                  [] {
                      return styled(platform::ui::PopupKind::Error, "Error",
                                    "There seems to be a problem with the video camera. Check your camera settings.");
                  }},
        PopupShot{"unusableSettings",
                  [] {
                      // Built by the app's own function, with a long path and a parser message to
                      // show how such a text wraps.
                      return unusableSettingsPopup(
                          "/home/someone/lumitra-settings/HeartrateSettings.json: line 3, column 7: "
                          "syntax error while parsing object key");
                  }},
        PopupShot{"notice", [] { return styled(platform::ui::PopupKind::Notice, "Saved", "Your e-mail address is kept on this device."); }},
        PopupShot{"edit",
                  [] {
                      auto r = styled(platform::ui::PopupKind::Edit, "Your e-mail", "Where should results be sent?", "Cancel");
                      r.fieldPlaceholder = "name@example.com";
                      // The check on the typed text only looks for an '@': "a@b" gives true, "ab"
                      // gives false.
                      r.buttons.push_back({"Save", {}, [](const std::string& t) { return t.find('@') != std::string::npos; }});
                      return r;
                  }},
        PopupShot{"waiting",
                  [] {
                      auto r = styled(platform::ui::PopupKind::Waiting, "Starting ...", "Cover the camera with your fingertip, a light behind it...", "");
                      r.durationSeconds = 30;
                      // Undoes the default from styled(): a tap beside the waiting pop-up must not
                      // close it.
                      r.closeOnTapOutside = false;
                      return r;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OkAlertScreenshotTest, StyledLikeEveryPopup)
{
    // A plain window is enough here, as the alert needs only a parent. It is declared before the
    // presenter, whose callback refers to it.
    QWidget window;
    window.resize(375, 667);
    window.show();
    platform::ui::ColourSchemeInUse colours;
    colours.use(testing::runColourScheme());
    platform::ui::QtAlertPresenter presenter(colours, [&] { return &window; });
    presenter.showOkAlert("Your results were sent.", "Mail");
    ASSERT_NE(presenter.openOkAlert(), nullptr);
    QTest::qWait(50);
    save(&window, QStringLiteral("popup-okAlert"));
}

} // namespace
} // namespace lumitra::app
