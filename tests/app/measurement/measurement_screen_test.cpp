/*
 * Drives the measurement screen with taps, keys, drags, notifications and direct state calls, and
 * checks what its labels, gauges, session, recorder and log hold afterwards. Most tests use a
 * `ScreenFixture` with scripted heart rate and SpO2 values: `startMeasuring` begins a run,
 * `frames` feeds it, and `settle` must come before reading anything an animation or its completion
 * changes. The state table compares a `Look` from before a state with one from after it. The
 * swipe, lifecycle and launch tests build the screen from the application's own factory or
 * services instead, and some of these wait in real time.
 */
#include "testing/qt/QtTestSupport.h"

#include "history/DeviceDateFormatter.h"

#include "support/FirstTimeNote.h"

#include "capture/ChosenCamera.h"
#include "app/shared/MainLayout.h"
#include "app/shared/ScreenRegistry.h"
#include "platform/queue/qt/QtMainQueue.h"
#include "tuning/DeviceModel.h"
#include "tuning/TuningSettings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/qt/AnimationPace.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "testing/LogCapture.h"
#include "testing/TestContext.h"

#include <QKeyEvent>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::app {
namespace {

using testing::alphaOf;
using testing::LogCapture;
using testing::ScreenFixture;
using testing::settle;
using testing::sweeping;

const QString kIdle = QStringLiteral("Press START, then cover the camera");

// What the screen looks like, as far as the state table speaks of it.
struct Look {
    // The fields are filled by position in `lookOf` and `sentinel`, so a new or moved field has to
    // be changed in both, and in `apply` too.
    bool traceVisible;
    bool lastPanelVisible;
    bool checkboxesVisible;
    double startAlpha, stopAlpha;
    QString greyText;
    double greyAlpha;
    QString redText;
    double redAlpha;
    float heartrateGauge, spo2Gauge;
    double heartrateProgress, spo2Progress;
    QString heartrateValue, spo2Value;
    bool heartrateSweep, spo2Sweep;
};

// Reads the look from the widgets themselves. The two checkboxes count as visible only when both
// are, so a state that shows just one of them reads as hidden.
Look lookOf(const MeasurementScreen::Elements& e)
{
    return {e.chartFourierView->isVisible(),
            e.viewLastMeasurements->isVisible(),
            e.buttonCheckboxHeartrate->isVisible() && e.buttonCheckboxSpo2->isVisible(),
            alphaOf(e.beginButton),
            alphaOf(e.stopButton),
            e.labelGrey->text(),
            alphaOf(e.labelGrey),
            e.labelRed->text(),
            alphaOf(e.labelRed),
            e.gaugeHR->value(),
            e.gaugeSpo2->value(),
            e.circleprogressHeartrate->progress(),
            e.circleprogressSpo2->progress(),
            e.labelHeartrate->text(),
            e.labelSpo2->text(),
            sweeping(e.labelMeasuringHeartrate),
            sweeping(e.labelMeasuringSpo2)};
}

// Puts every element into a look no state produces by itself, in one of
// two mirror-image variants, so that "unchanged" can be told from "set".
Look sentinel(bool variant)
{
    // The transparencies lie strictly between 0 and 1, so a state that sets either end is told
    // from one that does nothing. A flag has only two values, hence the two variants: a state that
    // should hide the trace but forgets to would pass with variant A, where it is hidden already,
    // and fail with variant B.
    return {variant,  !variant, variant, variant ? 0.3 : 0.6, variant ? 0.6 : 0.3,
            QStringLiteral("grey before"), variant ? 0.4 : 0.7, QStringLiteral("red before"), variant ? 0.7 : 0.4,
            variant ? 70.0f : 80.0f, variant ? 95.0f : 97.0f, variant ? 0.5 : 0.25, variant ? 0.25 : 0.5,
            QStringLiteral("71"), QStringLiteral("96"), variant, !variant};
}

// The counterpart of `lookOf`: what is written here has to be read back unchanged there, otherwise
// a state that leaves an element alone would seem to have changed it.
void apply(const Look& look, const MeasurementScreen::Elements& e)
{
    e.chartFourierView->setVisible(look.traceVisible);
    e.viewLastMeasurements->setVisible(look.lastPanelVisible);
    e.buttonCheckboxHeartrate->setVisible(look.checkboxesVisible);
    e.buttonCheckboxSpo2->setVisible(look.checkboxesVisible);
    platform::ui::AnimatedElement::of(e.beginButton)->setAlpha(look.startAlpha);
    platform::ui::AnimatedElement::of(e.stopButton)->setAlpha(look.stopAlpha);
    e.labelGrey->setText(look.greyText);
    platform::ui::AnimatedElement::of(e.labelGrey)->setAlpha(look.greyAlpha);
    e.labelRed->setText(look.redText);
    platform::ui::AnimatedElement::of(e.labelRed)->setAlpha(look.redAlpha);
    e.gaugeHR->setValue(look.heartrateGauge, false);
    e.gaugeSpo2->setValue(look.spo2Gauge, false);
    e.circleprogressHeartrate->setProgress(look.heartrateProgress, false);
    e.circleprogressSpo2->setProgress(look.spo2Progress, false);
    e.labelHeartrate->setText(look.heartrateValue);
    e.labelSpo2->setText(look.spo2Value);
    // The sweep belongs to the label, so it is started or stopped explicitly in both cases; a
    // measurement already running may have left it on.
    auto sweep = [](QWidget* label, bool on) {
        if (on)
            platform::ui::LightSweepEffect::of(label, testing::runPalette())->start();
        else
            platform::ui::LightSweepEffect::of(label, testing::runPalette())->stop();
    };
    sweep(e.labelMeasuringHeartrate, look.heartrateSweep);
    sweep(e.labelMeasuringSpo2, look.spo2Sweep);
}

// One row of the state table: what the state sets; a field left empty is
// one the state must leave alone.
struct StateRow {
    // The name becomes part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    // Shows the state by calling the screen directly, without the session taking part.
    std::function<void(MeasurementScreen&)> show;
    std::optional<bool> traceVisible, lastPanelVisible, checkboxesVisible;
    std::optional<double> startAlpha, stopAlpha;
    std::optional<QString> greyText;
    std::optional<double> greyAlpha;
    std::optional<QString> redText;
    std::optional<double> redAlpha;
    // Not optional like its neighbours: false means that the gauges, bars and values must be
    // exactly as before, and that is checked too.
    bool zeroesGaugesAndValues;
    std::optional<bool> sweeps; // both captions (both quantities are selected)
    // An empty list is a demand as well: such a state must run no animation at all.
    std::vector<std::string> animations; // "element name form", in order
};

std::vector<StateRow> stateTable()
{
    // Rows are read by position. In "initial", `false, true, true, 1.0, 0.0` means trace hidden,
    // last measurement and checkboxes shown, START opaque and STOP transparent. The red text is
    // left empty beside a red transparency of 0: the label is hidden, and its old text may stay.
    return {
        {"initial", [](MeasurementScreen& s) { s.showReady(); }, false, true, true, 1.0, 0.0, kIdle, 1.0,
         std::nullopt, 0.0, true, std::nullopt, {}},
        {"tappedStart", [](MeasurementScreen& s) { s.showStarting(); }, false, true, false, 0.0, 1.0,
         QStringLiteral("Cover the camera with your fingertip, a light behind it..."), 1.0,
         QStringLiteral("Will begin in a couple of seconds ..."), 1.0, true, std::nullopt,
         {"beginButton fadeOut plain", "stopButton fadeIn plain"}},
        {"measuring", [](MeasurementScreen& s) { s.showMeasuring(); }, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         QStringLiteral("Analyzing - hold steady ..."), 1.0, false, true,
         {"labelRed slideLeft to", "labelRed slideRight plain"}},
        {"chart", [](MeasurementScreen& s) { s.showLiveTrace(); }, true, false, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt,
         {"viewCenter zoomOut to", "viewCenter zoomIn plain"}},
        {"done", [](MeasurementScreen& s) { s.showFinished(); }, false, true, true, 1.0, 0.0, kIdle, 1.0,
         QStringLiteral("FINISHED"), 1.0, false, std::nullopt,
         {"viewCenter zoomOut to", "stopButton slideUp to", "labelGrey fadeIn plain", "labelRed fadeIn plain",
          "viewCenter zoomIn plain", "beginButton slideUp plain"}},
        {"doneWithoutSpo2", [](MeasurementScreen& s) { s.showFinishedWithoutSpo2("No SpO2 with this light"); },
         false, true, true, 1.0, 0.0, kIdle, 1.0, QStringLiteral("No SpO2 with this light"), 1.0, false, std::nullopt,
         {"viewCenter zoomOut to", "stopButton slideUp to", "labelGrey fadeIn plain", "labelRed fadeIn plain",
          "viewCenter zoomIn plain", "beginButton slideUp plain"}},
        {"afterLowSig", [](MeasurementScreen& s) { s.showStoppedForWeakSignal(); }, std::nullopt, std::nullopt, true,
         1.0, 0.0, kIdle, 1.0, std::nullopt, 0.0, false, false, {}},
        {"tappedStop", [](MeasurementScreen& s) { s.showStopped(); }, false, true, true, 1.0, 0.0, kIdle,
         1.0, std::nullopt, 0.0, true, false,
         {"stopButton slideUp to", "labelGrey fadeIn plain", "labelRed fadeIn to", "beginButton slideUp plain"}},
    };
}

class StateTableTest : public ::testing::TestWithParam<StateRow> {};

// Runs one row twice, from each sentinel look. Every field is compared either with the row's value
// or, through `value_or`, with the look from before, so a side effect the row does not mention
// fails the test.
TEST_P(StateTableTest, SetsWhatTheTableSaysAndLeavesTheRestAlone)
{
    const StateRow& row = GetParam();
    for (const bool variant : {false, true}) {
        SCOPED_TRACE(variant ? "variant B" : "variant A");
        ScreenFixture f;
        // The control calls these states while a measurement runs.
        f.startMeasuring();
        const auto& e = f.e();
        // Applied after the measurement has started, since starting changes many of the same
        // elements and would overwrite the sentinel.
        const Look before = sentinel(variant);
        apply(before, e);

        std::vector<std::string> animations;
        // Installed only now, so that the animations of the start are not in the list. The
        // function refers to the local `animations`.
        platform::ui::AnimationPace::of(*f.screen).observer = ([&](QWidget* w, const QString& name, platform::ui::AnimationForm form) {
            animations.push_back(w->objectName().toStdString() + " " + name.toStdString() +
                                 (form == platform::ui::AnimationForm::To ? " to" : " plain"));
        });
        row.show(*f.screen);
        // Several states finish in completion steps, such as STOP fading in after START has faded
        // out; the look is final only once these have run.
        settle(f.screen.get());
        // Removed before the round ends: `animations` is destroyed before the fixture, and an
        // observer still in place would refer to a dead vector.
        platform::ui::AnimationPace::of(*f.screen).observer = {};
        const Look after = lookOf(e);

        EXPECT_EQ(after.traceVisible, row.traceVisible.value_or(before.traceVisible));
        EXPECT_EQ(after.lastPanelVisible, row.lastPanelVisible.value_or(before.lastPanelVisible));
        EXPECT_EQ(after.checkboxesVisible, row.checkboxesVisible.value_or(before.checkboxesVisible));
        EXPECT_DOUBLE_EQ(after.startAlpha, row.startAlpha.value_or(before.startAlpha));
        EXPECT_DOUBLE_EQ(after.stopAlpha, row.stopAlpha.value_or(before.stopAlpha));
        EXPECT_EQ(after.greyText, row.greyText.value_or(before.greyText));
        EXPECT_DOUBLE_EQ(after.greyAlpha, row.greyAlpha.value_or(before.greyAlpha));
        EXPECT_EQ(after.redText, row.redText.value_or(before.redText));
        EXPECT_DOUBLE_EQ(after.redAlpha, row.redAlpha.value_or(before.redAlpha));
        if (row.zeroesGaugesAndValues) {
            EXPECT_EQ(after.heartrateGauge, e.gaugeHR->settings().minValue); // 0 lies below the scale
            EXPECT_EQ(after.spo2Gauge, e.gaugeSpo2->settings().minValue);
            EXPECT_EQ(after.heartrateProgress, 0.0);
            EXPECT_EQ(after.spo2Progress, 0.0);
            EXPECT_EQ(after.heartrateValue, QStringLiteral("--"));
            EXPECT_EQ(after.spo2Value, QStringLiteral("--"));
        } else {
            // Exact comparison is right for the floating point values here, because an untouched
            // widget returns just what `apply` gave it.
            EXPECT_EQ(after.heartrateGauge, before.heartrateGauge);
            EXPECT_EQ(after.spo2Gauge, before.spo2Gauge);
            EXPECT_EQ(after.heartrateProgress, before.heartrateProgress);
            EXPECT_EQ(after.spo2Progress, before.spo2Progress);
            EXPECT_EQ(after.heartrateValue, before.heartrateValue);
            EXPECT_EQ(after.spo2Value, before.spo2Value);
        }
        EXPECT_EQ(after.heartrateSweep, row.sweeps.value_or(before.heartrateSweep));
        EXPECT_EQ(after.spo2Sweep, row.sweeps.value_or(before.spo2Sweep));
        // Entered when either list has something, so a state whose row is empty but which animates
        // anyway is caught too.
        if (!row.animations.empty() || !animations.empty()) {
            // Completions run after their own animation, so within one
            // element the order is fixed; across elements compare as sets
            // plus the completion order.
            std::vector<std::string> expected = row.animations, actual = animations;
            std::sort(expected.begin(), expected.end());
            std::sort(actual.begin(), actual.end());
            EXPECT_EQ(actual, expected);
        }
    }
}

// Uses the row's own name instead of a number, so a failure names the state.
INSTANTIATE_TEST_SUITE_P(States, StateTableTest, ::testing::ValuesIn(stateTable()),
                         [](const auto& info) { return std::string(info.param.name); });

// Looks at the order itself, which the state table gives up by sorting its lists.
TEST(MeasurementScreenTest, CompletionStepsRunAfterTheirAnimation)
{
    ScreenFixture f;
    std::vector<std::string> order;
    platform::ui::AnimationPace::of(*f.screen).observer = ([&](QWidget* w, const QString& name, platform::ui::AnimationForm) {
        order.push_back(w->objectName().toStdString() + " " + name.toStdString());
    });
    f.screen->showStarting();
    // Checked before `settle`: the completion has had no chance to run, so only START's fade may
    // be listed.
    EXPECT_EQ(order, (std::vector<std::string>{"beginButton fadeOut"})); // STOP waits for START's fade
    settle(f.screen.get());
    EXPECT_EQ(order, (std::vector<std::string>{"beginButton fadeOut", "stopButton fadeIn"}));
    order.clear();
    f.screen->showStopped();
    settle(f.screen.get());
    // `showStopped` also animates the labels, so the two buttons are searched for instead of
    // compared with a whole list. The positions are iterators into one vector, and the smaller one
    // is the earlier animation.
    const auto stopAt = std::find(order.begin(), order.end(), "stopButton slideUp");
    const auto startAt = std::find(order.begin(), order.end(), "beginButton slideUp");
    ASSERT_NE(stopAt, order.end());
    ASSERT_NE(startAt, order.end());
    EXPECT_LT(stopAt, startAt);
    platform::ui::AnimationPace::of(*f.screen).observer = {};
}

TEST(MeasurementScreenTest, InitialStateInterruptsALaterCompletion)
{
    // STOP must not fade in over the initial state when the screen resets
    // while START is still fading out.
    ScreenFixture f;
    // At full duration the fade is still under way when `showReady` comes. At a scale of 0 there
    // would be hardly anything left to interrupt.
    platform::ui::AnimationPace::of(*f.screen).durationScale = 1.0;
    f.screen->showStarting();
    f.screen->showReady();
    platform::ui::AnimationPace::of(*f.screen).durationScale = 0.0;
    // Leaves half a second of real time in which a completion that was not cancelled would bring
    // STOP back. Checking at once would miss it.
    QTest::qWait(500);
    settle(f.screen.get());
    EXPECT_EQ(alphaOf(f.e().beginButton), 1.0);
    EXPECT_EQ(alphaOf(f.e().stopButton), 0.0);
}

// Two separate lines are expected. The shorter text is contained in the longer one, so both counts
// can be 1 only when whole lines are compared. The y of 522 is the button row that
// `MeasurementLayout` gives at the canvas height.
TEST(MeasurementScreenTest, TappedStartLogsTheStopButtonOrigin)
{
    ScreenFixture f;
    LogCapture log;
    f.screen->showStarting();
    EXPECT_EQ(log->count("TAPPED START stopbutton x: 40 y: 522"), 1u);
    EXPECT_EQ(log->count("stopbutton x: 40 y: 522"), 1u);
}

// Pointers to members let one test body serve both checkboxes: each case names its handler, its
// button, its gauge panel and the flags on the screen and in the session.
struct CheckboxCase {
    const char* name;
    void (MeasurementScreen::*tap)();
    QPushButton* MeasurementScreen::Elements::*button;
    QWidget* MeasurementScreen::Elements::*panel;
    bool (MeasurementScreen::*selected)() const;
    bool measurement::MeasurementSession::*sessionFlag;
    // The log lines expected for the test's two taps: 2 for SpO2, one a tap, and 0 for the heart
    // rate, whose handler does not write that line.
    size_t logLines;
};

class CheckboxTest : public ::testing::TestWithParam<CheckboxCase> {};

// Clears the checkbox with a real click and marks it again by calling the handler, so both the
// button's connection and the handler are covered. The screen's selection and the session's flag
// have to agree after each step.
TEST_P(CheckboxTest, TogglesSelectionImageAndGaugeZoom)
{
    const CheckboxCase& c = GetParam();
    ScreenFixture f;
    LogCapture log;
    QPushButton* button = f.e().*c.button;
    QWidget* panel = f.e().*c.panel;
    EXPECT_EQ(button->property("imageName").toString(), QStringLiteral("checkbox_marked.png"));

    std::vector<std::string> runs;
    platform::ui::AnimationPace::of(*f.screen).observer = ([&](QWidget* w, const QString& name, platform::ui::AnimationForm form) {
        // Other widgets may animate as well; only the gauge that belongs to this checkbox counts.
        if (w == panel)
            runs.push_back(name.toStdString() + (form == platform::ui::AnimationForm::To ? " to" : " plain"));
    });
    QTest::mouseClick(button, Qt::LeftButton);
    settle(f.screen.get());
    EXPECT_FALSE((f.screen.get()->*c.selected)());
    EXPECT_FALSE(f.session().*c.sessionFlag);
    EXPECT_EQ(button->property("imageName").toString(), QStringLiteral("checkbox_unmarked.png"));
    EXPECT_EQ(alphaOf(panel), 0.0);

    (f.screen.get()->*c.tap)();
    settle(f.screen.get());
    EXPECT_TRUE((f.screen.get()->*c.selected)());
    EXPECT_TRUE(f.session().*c.sessionFlag);
    EXPECT_EQ(button->property("imageName").toString(), QStringLiteral("checkbox_marked.png"));
    EXPECT_EQ(alphaOf(panel), 1.0);
    // One entry for each tap, in this order: a second run or a missing one shows up as a list of
    // another length.
    EXPECT_EQ(runs, (std::vector<std::string>{"zoomOut plain", "zoomIn plain"}));
    EXPECT_EQ(log->count("hitting spo2 checkbox"), c.logLines);
    platform::ui::AnimationPace::of(*f.screen).observer = {};
}

INSTANTIATE_TEST_SUITE_P(
    Checkboxes, CheckboxTest,
    ::testing::Values(CheckboxCase{"Spo2", &MeasurementScreen::buttonCheckboxSpo2Tapped,
                                   &MeasurementScreen::Elements::buttonCheckboxSpo2,
                                   &MeasurementScreen::Elements::viewGaugeSpo2, &MeasurementScreen::runSpo2,
                                   &measurement::MeasurementSession::runSpo2, 2},
                      CheckboxCase{"Heartrate", &MeasurementScreen::buttonCheckboxHeartrateTapped,
                                   &MeasurementScreen::Elements::buttonCheckboxHeartrate,
                                   &MeasurementScreen::Elements::viewGaugeHeartrate,
                                   &MeasurementScreen::runHeartrate, &measurement::MeasurementSession::runHeartrate, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeasurementScreenTest, BothCheckboxesClearedStartsNothing)
{
    ScreenFixture f;
    // Both quantities start selected, so one tap on each clears them.
    f.screen->buttonCheckboxHeartrateTapped();
    f.screen->buttonCheckboxSpo2Tapped();
    QTest::mouseClick(f.e().beginButton, Qt::LeftButton);
    f.queue.runAll();
    ASSERT_EQ(f.alerts.popups.size(), 1u);
    EXPECT_EQ(f.alerts.popups[0].title, "Nothing to run");
    // The pop-up alone would not prove that nothing ran; the camera must not have been started
    // either.
    EXPECT_EQ(f.camera->starts, 0);
}

TEST(MeasurementScreenTest, CheckboxesAreHiddenWhileAMeasurementRuns)
{
    ScreenFixture f;
    f.startMeasuring();
    EXPECT_FALSE(f.e().buttonCheckboxHeartrate->isVisible());
    EXPECT_FALSE(f.e().buttonCheckboxSpo2->isVisible());
    EXPECT_TRUE(sweeping(f.e().labelMeasuringHeartrate));
    // Exactly one switch: the torch is turned on once for the run and not again or off while it
    // lasts.
    EXPECT_EQ(f.camera->torchSwitches, 1);
}

struct FontCase {
    // The model identifier that `deviceRowFor` looks up; the size of the value labels comes from
    // the row it finds.
    const char* machine;
    int size;
};

class FontSizeTest : public ::testing::TestWithParam<FontCase> {};

// The weight tells a value that is still changing from a final one, while the size has to stay the
// same, so that the number does not jump when the result arrives.
TEST_P(FontSizeTest, ValueLabelsUseTheModelsSizeInLightAndFinalInMedium)
{
    // The first two arguments are the stored heart rate and SpO2, both absent here; only the
    // device row matters for this test.
    ScreenFixture f(std::nullopt, std::nullopt, nullptr, tuning::deviceRowFor(GetParam().machine));
    EXPECT_EQ(f.screen->labelValuesFontSize(), static_cast<float>(GetParam().size));

    f.screen->showHeartrate(72.0f);
    // The default SpO2 text has to use the same font as a measured value, so it stands in for one
    // in this half.
    f.screen->showSpo2Default();
    for (QLabel* label : {f.e().labelHeartrate, f.e().labelSpo2}) {
        EXPECT_EQ(label->font().pixelSize(), GetParam().size);
        EXPECT_EQ(label->font().weight(), QFont::Light);
    }
    f.screen->showFinalHeartrate(72.0f);
    f.screen->showFinalSpo2(97.0f);
    for (QLabel* label : {f.e().labelHeartrate, f.e().labelSpo2}) {
        EXPECT_EQ(label->font().pixelSize(), GetParam().size);
        EXPECT_EQ(label->font().weight(), QFont::Medium);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, FontSizeTest,
                         ::testing::Values(FontCase{"iPhone4,1", 20}, FontCase{"iPhone3,1", 20},
                                           FontCase{"iPhone7,2", 25}, FontCase{"iPhone9,2", 25}),
                         [](const auto& info) {
                             // GoogleTest allows no comma in a test name, so "iPhone4,1" becomes
                             // "iPhone4_1".
                             std::string name = info.param.machine;
                             std::replace(name.begin(), name.end(), ',', '_');
                             return name;
                         });

TEST(MeasurementScreenTest, ValuesAreShownAsWholeNumbers)
{
    ScreenFixture f;
    const struct {
        float value;
        const char* text;
    } cases[] = {{96.6f, "97"}, {0.4f, "0"}, {72.0f, "72"}, {99.5f, "100"}};
    for (const auto& c : cases) {
        f.screen->showSpo2(c.value);
        EXPECT_EQ(f.e().labelSpo2->text(), QString::fromLatin1(c.text)) << c.value;
    }
}

// Formats the date with this machine's locale, so that the expected caption follows the settings
// of whatever machine runs the tests.
QString lastCaptionAt(platform::foundation::Instant date)
{
    return QStringLiteral("LAST MEASUREMENT \u00b7 ") +
           QString::fromStdString(history::DeviceDateFormatter::mediumDateShortTime(platform::foundation::DeviceLocale::ofThisMachine()).format(date));
}

// The last-measurement panel shows one stored record, the newest, with its
// date: a run that stores its record replaces it, values and date together.
TEST(MeasurementScreenTest, AStoredRunReplacesTheLastMeasurementWithItsRecord)
{
    ScreenFixture f(70.0f, 95.0f);
    EXPECT_EQ(f.e().labelLastHeartrate->text(), QStringLiteral("70"));
    EXPECT_EQ(f.e().labelLastSpo2->text(), QStringLiteral("95"));
    EXPECT_EQ(f.e().labelLastCaption->text(), lastCaptionAt(ScreenFixture::kStoredBefore));
    // The first number is the heart rate; the second decides whether it is accepted: 90 is enough
    // here, while a later test uses 0 to keep the value from ever being accepted.
    f.heartrate->script = {{72.0f, 90.0f}};
    f.spo2->script = {96.6f};
    f.startMeasuring();
    // The bound turns a measurement that never ends into a failed check below instead of a test
    // that hangs. The other loops over `frames` do the same.
    for (int i = 0; i < 200 && !f.session().isDone(); ++i)
        f.frames(200.0f, 20.0f, 10.0f, 200.0f);
    settle(f.screen.get());
    // Stops the test when nothing was stored, since `records[0]` is read further down.
    ASSERT_EQ(f.recorder->records.size(), 1u);
    EXPECT_EQ(f.e().labelLastHeartrate->text(), QStringLiteral("72"));
    // The script's 96.6 is shown rounded, as 97.
    EXPECT_EQ(f.e().labelLastSpo2->text(), QStringLiteral("97"));
    EXPECT_EQ(f.e().labelLastCaption->text(),
              lastCaptionAt(std::chrono::time_point_cast<std::chrono::microseconds>(f.recorder->records[0].date)));
    EXPECT_FALSE(sweeping(f.e().labelMeasuringSpo2));
    EXPECT_FALSE(sweeping(f.e().labelMeasuringHeartrate));
}

// A run that stores nothing, however far one side of it got, leaves the
// panel with the stored record's values and date.
TEST(MeasurementScreenTest, ARunThatStoresNothingLeavesTheLastMeasurement)
{
    struct Case {
        const char* name;
        // How the unfinished run is brought to its end. Everything before and after it is the same
        // for each case.
        std::function<void(ScreenFixture&)> end;
    };
    for (const auto& c : {Case{"stopped",
                               [](ScreenFixture& f) {
                                   f.screen->stopButtonPush();
                                   f.queue.runAll();
                               }},
                          // Away and back: the panel is read again.
                          Case{"left and shown again", [](ScreenFixture& f) {
                                   // Hiding ends the run and showing reads the stored record
                                   // again, so a value kept from the unfinished run would surface
                                   // at this point.
                                   f.screen->aboutToHide(false);
                                   f.screen->aboutToShow(false);
                               }}}) {
        SCOPED_TRACE(c.name);
        ScreenFixture f(70.0f, 95.0f);
        f.heartrate->script = {{72.0f, 0.0f}}; // never accepted
        f.spo2->script = {96.0f};
        f.startMeasuring();
        // Runs until only the SpO2 is done. The heart rate never is, so the run is left with a
        // finished half, which is the case that could wrongly reach the panel.
        for (int i = 0; i < 400 && !f.session().isSpo2Done(); ++i)
            f.frames(200.0f, 20.0f, 10.0f, 200.0f);
        ASSERT_TRUE(f.session().isSpo2Done());
        c.end(f);
        settle(f.screen.get());
        ASSERT_TRUE(f.session().isDone());
        EXPECT_TRUE(f.recorder->records.empty());
        // The run itself read 72 and 96; seeing 70 and 95 shows that neither of them got into the
        // panel.
        EXPECT_EQ(f.e().labelLastHeartrate->text(), QStringLiteral("70"));
        EXPECT_EQ(f.e().labelLastSpo2->text(), QStringLiteral("95"));
        EXPECT_EQ(f.e().labelLastCaption->text(), lastCaptionAt(ScreenFixture::kStoredBefore));
    }
}

TEST(MeasurementScreenTest, LastValuesWithAndWithoutStoredOnes)
{
    {
        ScreenFixture f(72.4f, 96.6f);
        EXPECT_EQ(f.e().labelLastHeartrate->text(), QStringLiteral("72"));
        EXPECT_EQ(f.e().labelLastSpo2->text(), QStringLiteral("97"));
    }
    {
        // A record with a heart rate alone: the missing SpO2 is shown as "--" and not as 0.
        ScreenFixture f(64.0f, std::nullopt);
        EXPECT_EQ(f.e().labelLastHeartrate->text(), QStringLiteral("64"));
        EXPECT_EQ(f.e().labelLastSpo2->text(), QStringLiteral("--"));
    }
    {
        ScreenFixture f;
        EXPECT_EQ(f.e().labelLastHeartrate->text(), QStringLiteral("--"));
        // With nothing stored there is no date either, so the caption ends without the dot that
        // otherwise comes before it.
        EXPECT_EQ(f.e().labelLastCaption->text(), QStringLiteral("LAST MEASUREMENT"));
    }
}

// A bar has round ends when its corner radius is half its height, so the radius has to follow the
// height that the layout gives. The resize makes the layout run again.
TEST(MeasurementScreenTest, ProgressBarsAreRoundAfterLayout)
{
    ScreenFixture f;
    f.screen->resize(375, 668);
    settle(f.screen.get());
    for (platform::ui::CircularProgressBar* bar : {f.e().circleprogressHeartrate, f.e().circleprogressSpo2})
        EXPECT_DOUBLE_EQ(bar->cornerRadius(), bar->height() / 2.0);
}

TEST(MeasurementScreenTest, BackgroundEndsTheMeasurementAndReturnShowsTheInitialState)
{
    ScreenFixture f(70.0f, 98.0f);
    f.startMeasuring();
    // Starts capturing after the measurement has begun, so only lines written from here on are
    // counted.
    LogCapture log;
    f.notifications.post("didEnterBackground");
    // Checked right after the notification, with nothing run in between: the measurement and the
    // camera have to stop at once, not in a step that is queued for later.
    EXPECT_TRUE(f.session().isDone());
    EXPECT_FALSE(f.camera->recording);
    EXPECT_FALSE(sweeping(f.e().labelMeasuringSpo2));
    f.notifications.post("didBecomeActive");
    settle(f.screen.get());
    EXPECT_EQ(log->count("Main (didEnterBackground): entering background"), 1u);
    EXPECT_EQ(log->count("Main (didBecomeActive): back from background"), 1u);
    EXPECT_EQ(alphaOf(f.e().beginButton), 1.0);
    EXPECT_EQ(alphaOf(f.e().stopButton), 0.0);
    EXPECT_TRUE(f.e().buttonCheckboxSpo2->isVisible());
    // The panel still shows the stored 98, while the gauge below it is back to "--".
    EXPECT_EQ(f.e().labelLastSpo2->text(), QStringLiteral("98"));
    EXPECT_EQ(f.e().labelSpo2->text(), QStringLiteral("--"));
}

TEST(MeasurementScreenTest, ShownAgainEndsTheMeasurementWithoutStoring)
{
    ScreenFixture f;
    f.startMeasuring();
    // Leaving the screen is what ends the run. It is checked here, before the return, so that
    // `aboutToShow` cannot be what stopped it.
    f.screen->aboutToHide(false);
    EXPECT_TRUE(f.session().isDone());
    f.screen->aboutToShow(false);
    settle(f.screen.get());
    EXPECT_TRUE(f.recorder->records.empty());
    EXPECT_EQ(f.e().labelGrey->text(), kIdle);
}

// This end leaves the trace as it is, unlike a stop by the user, which hides it. The state table
// says the same of the state alone; here the whole path from the frames to the pop-up is run.
TEST(MeasurementScreenTest, WeakSignalStopKeepsTheTraceVisible)
{
    ScreenFixture f;
    f.startMeasuring();
    // The trace is shown by hand so that it is surely visible before the weak signal ends the run.
    f.screen->showLiveTrace();
    settle(f.screen.get());
    ASSERT_TRUE(f.e().chartFourierView->isVisible());
    // A reading of 50 is one the session does not take as a value; the run ends for a weak signal.
    f.spo2->script = {50.0f};
    for (int i = 0; i < 200 && !f.session().isDone(); ++i)
        f.frames(200.0f, 20.0f, 10.0f, 200.0f);
    settle(f.screen.get());
    ASSERT_FALSE(f.alerts.popups.empty());
    EXPECT_EQ(f.alerts.popups.back().title, "Got problems?");
    EXPECT_TRUE(f.e().chartFourierView->isVisible());
    EXPECT_EQ(alphaOf(f.e().stopButton), 0.0);
    EXPECT_EQ(alphaOf(f.e().beginButton), 1.0);
}

TEST(MeasurementScreenTest, WholeMeasurementEndsDoneWithTheRecordStored)
{
    ScreenFixture f;
    // Both quantities are given acceptable values, so the run ends with a full record instead of
    // one of the pop-ups.
    f.heartrate->script = {{72.0f, 90.0f}};
    f.spo2->script = {97.0f};
    f.startMeasuring();
    for (int i = 0; i < 200 && !f.session().isDone(); ++i)
        f.frames(200.0f, 20.0f, 10.0f, 200.0f);
    settle(f.screen.get());
    ASSERT_EQ(f.recorder->records.size(), 1u);
    EXPECT_EQ(f.recorder->records[0].heartrate, 72.0);
    EXPECT_EQ(f.recorder->records[0].spo2, 97.0);
    EXPECT_EQ(f.e().labelRed->text(), QStringLiteral("FINISHED"));
    EXPECT_EQ(f.e().labelHeartrate->text(), QStringLiteral("72"));
    // The medium weight marks the final value, so the last call for this label was
    // `showFinalHeartrate` and not another running update.
    EXPECT_EQ(f.e().labelHeartrate->font().weight(), QFont::Medium);
    EXPECT_EQ(f.e().labelLastSpo2->text(), QStringLiteral("97"));
    EXPECT_DOUBLE_EQ(f.e().circleprogressSpo2->progress(), 1.0);
    EXPECT_FALSE(f.e().chartFourierView->isVisible());
    EXPECT_TRUE(f.e().buttonCheckboxHeartrate->isVisible());
    // Flat frames hold no beats: the result is shown, and said to be poor.
    EXPECT_EQ(f.recorder->records[0].grade, processing::QualityGrade::Poor);
    EXPECT_TRUE(f.e().labelGrade->isVisible());
    EXPECT_EQ(f.e().labelGrade->text(), QString::fromUtf8("Quality: poor \xC2\xB7 few beats seen"));
    // The longest texts must not be cut off, so the width of the text in the label's own font is
    // compared with the label's width.
    EXPECT_LE(f.e().labelGrade->fontMetrics().horizontalAdvance(f.e().labelGrade->text()),
              f.e().labelGrade->width());
    // The next measurement's result is not this one's.
    f.screen->showStarting();
    EXPECT_FALSE(f.e().labelGrade->isVisible());
}

// Without the calibration its row needs, a measurement takes no SpO2: the
// gauge and the result say that SpO2 needs a calibration and where to make
// one, and the heart rate is stored alone. The next START asks again: with
// a calibration the calibrated value is shown.
TEST(MeasurementScreenTest, WithoutACalibrationTheResultSaysSpo2NeedsOne)
{
    ScreenFixture f;
    // Only this flag is set: it makes `forRow` give no value to show as long as no calibration is
    // passed beside it.
    tuning::Spo2Tuning needsCalibration;
    needsCalibration.needsCalibration = true;
    f.shownSpo2 = processing::ShownSpo2::forRow(needsCalibration, std::nullopt);
    f.heartrate->script = {{72.0f, 90.0f}};
    f.spo2->script = {97.0f};
    const QLabel* gaugeCaption = f.e().labelSpo2Unit;
    EXPECT_EQ(gaugeCaption->text(), QStringLiteral("% SpO2"));
    f.startMeasuring();
    // The caption changes when the run starts, so the user learns during the measurement, and not
    // just from the result, that no SpO2 will come.
    EXPECT_EQ(gaugeCaption->text(), QStringLiteral("SpO2 needs calibration"));
    EXPECT_LE(gaugeCaption->fontMetrics().horizontalAdvance(gaugeCaption->text()), gaugeCaption->width());
    for (int i = 0; i < 200 && !f.session().isDone(); ++i)
        f.frames(200.0f, 20.0f, 10.0f, 200.0f);
    settle(f.screen.get());
    // The script does hold a value of 97; a count of 0 shows that the calculation was never asked,
    // rather than asked and then ignored.
    EXPECT_EQ(f.spo2->calls, 0u);
    ASSERT_EQ(f.recorder->records.size(), 1u);
    EXPECT_EQ(f.recorder->records[0].heartrate, 72.0);
    // In the record 0 stands for no SpO2, and the screen turns it into "--". Nothing may go to the
    // health store, where it would be a reading of 0.
    EXPECT_EQ(f.recorder->records[0].spo2, 0.0);
    EXPECT_TRUE(f.recorder->healthSpo2.empty());
    EXPECT_EQ(f.e().labelRed->text(), QString::fromUtf8("SpO2 needs a calibration on this camera: Options \u203a Calibrate SpO2"));
    EXPECT_EQ(f.e().labelHeartrate->text(), QStringLiteral("72"));
    EXPECT_EQ(f.e().labelSpo2->text(), QStringLiteral("--"));
    EXPECT_EQ(f.e().labelLastHeartrate->text(), QStringLiteral("72"));
    EXPECT_EQ(f.e().labelLastSpo2->text(), QStringLiteral("--"));
    EXPECT_DOUBLE_EQ(f.e().circleprogressSpo2->progress(), 0.0);
    EXPECT_EQ(gaugeCaption->text(), QStringLiteral("SpO2 needs calibration")); // until the next START

    // SpO2 alone would measure nothing: START says so and runs nothing.
    QTest::mouseClick(f.e().buttonCheckboxHeartrate, Qt::LeftButton);
    // The number from before is kept, because the first run may have left pop-ups of its own; the
    // refused START has to add exactly one.
    const std::size_t popups = f.alerts.popups.size();
    f.screen->beginButtonPush();
    f.queue.runAll();
    ASSERT_EQ(f.alerts.popups.size(), popups + 1);
    EXPECT_EQ(f.alerts.popups.back().title, "SpO2 needs a calibration");
    EXPECT_NE(f.alerts.popups.back().subtitle.find("Options \u203a Calibrate SpO2"), std::string::npos);
    // Still the record of the first run: the refused START stored nothing.
    EXPECT_EQ(f.recorder->records.size(), 1u);
    // Selects the heart rate again, which the next run needs to store both values.
    QTest::mouseClick(f.e().buttonCheckboxHeartrate, Qt::LeftButton);

    // The clip read 95 where the camera read 97.
    f.shownSpo2 = processing::ShownSpo2::forRow(needsCalibration, processing::Spo2Calibration::from(95, 97));
    f.startMeasuring();
    EXPECT_EQ(gaugeCaption->text(), QStringLiteral("% SpO2, calibrated")); // the gauge says whose value it is
    // `isDone` is false again after the second START, so the loop feeds this run and does not stop
    // at the end of the first.
    for (int i = 0; i < 200 && !f.session().isDone(); ++i)
        f.frames(200.0f, 20.0f, 10.0f, 200.0f);
    settle(f.screen.get());
    ASSERT_EQ(f.recorder->records.size(), 2u);
    EXPECT_EQ(f.recorder->records[1].spo2, 95.0);
    EXPECT_EQ(f.e().labelRed->text(), QStringLiteral("FINISHED"));
    EXPECT_EQ(f.e().labelSpo2->text(), QStringLiteral("95"));
    EXPECT_EQ(f.e().labelLastSpo2->text(), QStringLiteral("95"));
}

// A good grade stands alone. Of several concerns only the first is named: with `Moved` before
// `WeakPulse` the text says "finger moved" and leaves the weak pulse out.
TEST(MeasurementScreenTest, TheGradeSaysWhatKeptItFromGood)
{
    EXPECT_EQ(MeasurementScreen::gradeText({processing::QualityGrade::Good, {}, {}}), QStringLiteral("Quality: good"));
    EXPECT_EQ(MeasurementScreen::gradeText({processing::QualityGrade::Fair, {}, {processing::QualityConcern::Moved, processing::QualityConcern::WeakPulse}}),
              QString::fromUtf8("Quality: fair \xC2\xB7 finger moved"));
}

struct SwipeCase {
    const char* name;
    std::function<void(MeasurementScreen&)> gesture;
    const char* logLine;
    // The identifier of the screen that the gesture should lead to.
    const char* transition;
};

class SwipeTest : public ::testing::TestWithParam<SwipeCase> {};

// Uses the real navigator and screen factory, so the test covers the way from the gesture through
// the named transition to the screen on top.
TEST_P(SwipeTest, LeadsToItsTransition)
{
    testing::TestContext context;
    support::FirstTimeNote::setShown(context.defaults());
    platform::ui::ScreenNavigator navigator(MainLayout::layout(), applicationScreens().factoryFor(context));
    navigator.resize(375, 667);
    navigator.showInitialScreen();
    navigator.show();
    // `static_cast` does not check the type; it relies on the layout's initial screen being the
    // measurement screen. The assertion only rules out an empty navigator.
    auto* screen = static_cast<MeasurementScreen*>(navigator.topScreen());
    ASSERT_NE(screen, nullptr);
    LogCapture log;
    GetParam().gesture(*screen);
    EXPECT_EQ(log->count(GetParam().logLine), 1u);
    // A destination screen that is built is pushed; one that is not yet
    // built is named by the navigator.
    const QString destination = QString::fromLatin1(GetParam().transition);
    // Which half applies depends on whether the destination is registered. Without one, the
    // navigator must log the name and leave the measurement screen on top.
    if (applicationScreens().contains(destination)) {
        ASSERT_NE(navigator.topScreen(), screen);
        EXPECT_EQ(navigator.topScreen()->identifier(), destination);
        return;
    }
    const std::string missing =
        std::string("Main: no screen named \"") + GetParam().transition + "\"";
    EXPECT_EQ(log->count(missing), 1u);
    EXPECT_EQ(navigator.topScreen(), screen);
}

// Sends a press, one move and a release in the widget's own coordinates. The release repeats the
// end point, so the gesture has its full length whichever of the two events the screen measures.
void drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// The drags are long and nearly level, 220 points left with 5 down and 240 right with 10 up, so
// they stay clear of the limits that the next test looks at. The arrow keys have to give the same
// log line and destination.
INSTANTIATE_TEST_SUITE_P(
    Gestures, SwipeTest,
    ::testing::Values(
        SwipeCase{"DragLeft", [](MeasurementScreen& s) { drag(&s, {300, 420}, {80, 425}); }, "swipeLeft",
                  MainLayout::kOptionsScreen},
        SwipeCase{"DragRight", [](MeasurementScreen& s) { drag(&s, {60, 420}, {300, 410}); }, "swipeRight",
                  MainLayout::kResultsScreen},
        SwipeCase{"ArrowLeft", [](MeasurementScreen& s) { QTest::keyClick(&s, Qt::Key_Left); }, "swipeLeft",
                  MainLayout::kOptionsScreen},
        SwipeCase{"ArrowRight", [](MeasurementScreen& s) { QTest::keyClick(&s, Qt::Key_Right); }, "swipeRight",
                  MainLayout::kResultsScreen}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeasurementScreenTest, AShortOrVerticalDragIsNoSwipe)
{
    ScreenFixture f;
    LogCapture log;
    // Level but only 30 points long, so it is the length that rules it out.
    drag(f.screen.get(), {200, 420}, {170, 420});
    // Moves 60 points to the side but 160 down, so the direction rules it out although the
    // sideways part is twice that of the first drag.
    drag(f.screen.get(), {200, 300}, {140, 460});
    EXPECT_EQ(log->countPrefix("swipe"), 0u);
}

TEST(MeasurementScreenTest, LifecycleStepsLogInThePhonesOrder)
{
    testing::TestContext context;
    support::FirstTimeNote::setShown(context.defaults()); // not the first use: no introduction
    // Captures from the debug level up, so that the quieter lifecycle lines are not missing from
    // the list.
    LogCapture log(platform::foundation::LogLevel::Debug);
    platform::ui::ScreenNavigator navigator(MainLayout::layout(), applicationScreens().factoryFor(context));
    navigator.resize(375, 667);
    navigator.showInitialScreen();
    navigator.show();
    // Gives the event loop a moment, because the screen's last steps come after `show` has
    // returned.
    QTest::qWait(20);
    std::vector<std::string> lifecycle;
    // Keeps the screen's own lines and those of the camera request; other parts may log in between
    // without upsetting the order checked here.
    for (const auto& line : log->lines())
        if (line.starts_with("Main: ") || line.starts_with("video cam"))
            lifecycle.push_back(line);
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"Main: built", "Main: about to show",
                                                   "Main: shown (camera request)", "video cam is allowed"}));
    EXPECT_FALSE(navigator.mouseBackPops());
}

// The diagnostic line is written always but shown only on request: the
// option, or the --diagnostics flag for one run.
// The keyboard reaches what the swipes and taps reach: Ctrl+Return starts
// and stops, and the bar's buttons say their keys.
TEST(MeasurementScreenTest, KeysStartAndStopAndTheBarButtonsNameThem)
{
    ScreenFixture f;
    QApplication::setActiveWindow(f.screen.get());
    // Qt delivers shortcuts only to the active window, so the keys would be lost if they were sent
    // earlier.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.screen.get()));
    QTest::keyClick(f.screen.get(), Qt::Key_Return, Qt::ControlModifier);
    f.queue.runAll();
    ASSERT_FALSE(f.alerts.popups.empty());
    EXPECT_EQ(f.alerts.popups.back().kind, platform::ui::PopupKind::Waiting);
    // Ends the countdown as the presenter would, which lets the measurement begin.
    f.alerts.popups.back().onDismiss();
    settle(f.screen.get());
    // The same keys now have to stop, since a run is under way.
    QTest::keyClick(f.screen.get(), Qt::Key_Return, Qt::ControlModifier);
    f.queue.runAll();
    settle(f.screen.get());
    EXPECT_TRUE(f.session().isDone());
    EXPECT_EQ(alphaOf(f.e().beginButton), 1.0);

    EXPECT_EQ(f.e().buttonOptions->toolTip(), QStringLiteral("Options (Ctrl+,)"));
    EXPECT_EQ(f.e().buttonHistory->toolTip(), QStringLiteral("Your measurements (Ctrl+H)"));
    EXPECT_TRUE(f.e().buttonOptions->isVisible());
    EXPECT_TRUE(f.e().buttonHistory->isVisible());
}

// Tries the option and the flag for one run separately: each alone has to show the line, and with
// both off it goes away again.
TEST(MeasurementScreenTest, TheDiagnosticLineShowsOnlyWhenAskedFor)
{
    ScreenFixture f;
    EXPECT_FALSE(f.e().testLabel->isVisible());
    f.diagnostics.setShown(true);
    // The settings are looked at when the screen is about to show, so each change needs this call
    // before it can be seen.
    f.screen->aboutToShow(false);
    EXPECT_TRUE(f.e().testLabel->isVisible());
    f.diagnostics.setShown(false);
    f.diagnostics.setShownForThisRun(true);
    f.screen->aboutToShow(false);
    EXPECT_TRUE(f.e().testLabel->isVisible());
    f.diagnostics.setShownForThisRun(false);
    f.screen->aboutToShow(false);
    EXPECT_FALSE(f.e().testLabel->isVisible());
}

TEST(MeasurementScreenTest, AMissingRecordingIsNamedAtLaunchAndTheNextCameraMeasures)
{
    // The application's own services, with a chosen recording that is not
    // there.
    testing::TestContext context(std::make_shared<platform::queue::QtMainQueue>());
    context.setCameraChoice(capture::ChosenCamera::file("/nonexistent/lumitra-recording.mp4"));
    testing::RecordingAlertPresenter alerts;
    MeasurementScreen screen(makeMainScreenServices(context, alerts));
    screen.resize(375, 667);
    screen.buildIfNeeded();
    EXPECT_TRUE(alerts.popups.empty()); // said once the screen is in front
    // Called by hand, as no navigator is there to report that the screen is in front. The message
    // was held back until now.
    screen.shown(false);
    ASSERT_EQ(alerts.popups.size(), 1u);
    EXPECT_EQ(alerts.popups[0].kind, platform::ui::PopupKind::Warning);
    EXPECT_NE(alerts.popups[0].subtitle.find("/nonexistent/lumitra-recording.mp4"), std::string::npos);
    EXPECT_NE(alerts.popups[0].subtitle.find("instead"), std::string::npos);
    screen.show();
    screen.aboutToShow(false);
    screen.beginButtonPush();
    // The second pop-up is the countdown: although the chosen recording is missing, START goes
    // ahead with another camera.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.popups.size() > 1; }, 2000));
    EXPECT_EQ(alerts.popups[1].kind, platform::ui::PopupKind::Waiting);
    // Ends the countdown and the run before the screen and the alerts go out of scope.
    screen.stopButtonPush();
    settle(&screen);
}

TEST(MeasurementScreenTest, UnusableTuningSettingsAreNamedAtLaunchAndStartRunsNothing)
{
    testing::TestContext context(std::make_shared<platform::queue::QtMainQueue>());
    const std::string problem = "/tmp/lumitra/HeartrateSettings.json: line 3, column 7: syntax error";
    // Has to be set before the services and the screen are made, since the problem is noted for
    // the launch message while they are built.
    context.tuning().setProblem(problem);
    testing::RecordingAlertPresenter alerts;
    MeasurementScreen screen(makeMainScreenServices(context, alerts));
    screen.resize(375, 667);
    screen.buildIfNeeded();
    // Cleared again before the screen is shown, and the message still comes: it is the one noted
    // at launch and not the state at the time of showing.
    context.tuning().setProblem("");
    EXPECT_TRUE(alerts.popups.empty()); // said once the screen is in front
    screen.shown(false);
    ASSERT_EQ(alerts.popups.size(), 1u);
    EXPECT_EQ(alerts.popups[0].kind, platform::ui::PopupKind::Error);
    EXPECT_EQ(alerts.popups[0].title, "Measurements cannot start");
    EXPECT_NE(alerts.popups[0].subtitle.find(problem), std::string::npos);
    // Coming to the front a second time must not repeat the message.
    screen.shown(false);
    EXPECT_EQ(alerts.popups.size(), 1u); // once

    // START says it again rather than measuring with every setting at 0.
    context.tuning().setProblem(problem);
    screen.show();
    screen.aboutToShow(false);
    screen.beginButtonPush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.popups.size() > 1; }, 2000));
    context.tuning().setProblem("");
    EXPECT_EQ(alerts.popups[1].title, "Measurements cannot start");
    // Leaves time for a countdown that might wrongly follow the refusal; the count has to stay at
    // 2.
    QTest::qWait(100);
    EXPECT_EQ(alerts.popups.size(), 2u);
    settle(&screen);
}

// The camera fails after the screen has already changed to its starting look, so this checks that
// the whole look is taken back: buttons, grey text and the red line.
TEST(MeasurementScreenTest, ACameraThatCannotStartLeavesTheScreenReadyForStart)
{
    ScreenFixture f;
    f.screen->beginButtonPush();
    // Set after the button push and still in time, because the camera is started from the queue,
    // which runs only in the next step.
    f.camera->startSucceeds = false;
    f.queue.runAll();
    ASSERT_FALSE(f.alerts.popups.empty());
    EXPECT_EQ(f.alerts.popups.back().kind, platform::ui::PopupKind::Error);
    settle(f.screen.get());
    const Look look = lookOf(f.e());
    EXPECT_EQ(look.redAlpha, 0.0); // no "Will begin ..." left behind
    EXPECT_EQ(look.startAlpha, 1.0);
    EXPECT_EQ(look.stopAlpha, 0.0);
    EXPECT_EQ(look.greyText, kIdle);
    EXPECT_TRUE(f.session().isDone());
}

struct CameraRequestCase {
    // All lines the request should log, in order. A status that is not determined yet gives two,
    // the question and its answer.
    platform::camera::AuthorizationStatus status;
    std::vector<std::string> lines;
};

// The last case casts 99, which is no named status, to reach the branch for values that the
// platform might add.
TEST(MeasurementScreenTest, CameraRequestLogsEachStatus)
{
    const CameraRequestCase cases[] = {
        {platform::camera::AuthorizationStatus::NotDetermined,
         {"video cam is not determined - trying to get access", "Granted access to video cam"}},
        {platform::camera::AuthorizationStatus::Restricted, {"video cam is restricted"}},
        {platform::camera::AuthorizationStatus::Denied, {"video cam is denied"}},
        {platform::camera::AuthorizationStatus::Authorized, {"video cam is allowed"}},
        {static_cast<platform::camera::AuthorizationStatus>(99), {"video cam is not allowed - unknown authorization denial"}},
    };
    ScreenFixture f;
    for (const auto& c : cases) {
        // A new capture for each case, so the whole list can be compared and an extra line fails
        // the test.
        LogCapture log(platform::foundation::LogLevel::Debug);
        f.authorization = c.status;
        f.screen->cameraRequest();
        EXPECT_EQ(log->lines(), c.lines);
    }
}

TEST(MeasurementScreenTest, StartWithoutCameraAccessShowsNoCameraAccess)
{
    ScreenFixture f;
    f.authorization = platform::camera::AuthorizationStatus::Denied;
    f.screen->beginButtonPush();
    f.queue.runAll();
    ASSERT_EQ(f.alerts.popups.size(), 1u);
    EXPECT_EQ(f.alerts.popups[0].title, "No Camera Access");
    // Access is checked before the camera is touched, so a refusal must leave the number of starts
    // at 0.
    EXPECT_EQ(f.camera->starts, 0);
}

} // namespace
} // namespace lumitra::app

namespace lumitra::app {
namespace {

// The chart state hides the last measurement in the middle of a zoom. If STOP comes before that
// step, its completion must not run later and put the trace back over the stopped screen.
TEST(MeasurementScreenTest, StopDuringTheChartZoomKeepsTheLastValues)
{
    ScreenFixture f;
    f.startMeasuring();
    // Real durations, so that the zoom is still running when the stop arrives two lines further
    // on.
    platform::ui::AnimationPace::of(*f.screen).durationScale = 1.0;
    f.screen->showLiveTrace();
    // Stops the session first and then shows the state, both without waiting, so nothing of the
    // zoom has finished in between.
    f.session().stopRunning();
    f.screen->showStopped();
    platform::ui::AnimationPace::of(*f.screen).durationScale = 0.0;
    // Waits in real time so that a completion left over from the zoom would have run before the
    // checks.
    QTest::qWait(600);
    settle(f.screen.get());
    EXPECT_FALSE(f.e().chartFourierView->isVisible());
    EXPECT_TRUE(f.e().viewLastMeasurements->isVisible());
    // The zoom out makes the centre transparent; an interrupted zoom must not leave it that way,
    // or the last values would be visible in name only.
    EXPECT_EQ(alphaOf(f.e().viewCenter), 1.0);
}

} // namespace
} // namespace lumitra::app
