// The health store's permission sheet: asked from the store's worker
// thread, answered on the GUI thread.
#include "testing/RunColourScheme.h"
#include "testing/qt/QtTestSupport.h"
#include "testing/qt/ScreenshotSupport.h"

#include "app/shared/Appearance.h"
#include "app/support/QtHealthPermissionPrompt.h"
#include "app/shared/HealthQuestionTint.h"
#include "app/shared/ToggleSwitch.h"
#include "health/HealthStoreWriter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "platform/health/LocalHealthStore.h"
#include "testing/LogCapture.h"
#include "testing/TemporaryDataDirectory.h"

#include <QApplication>
#include <QTimer>

#include <atomic>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lumitra::app {
namespace {

// The order counts: the sheet's switches and the answers follow it, with heart rate at index 0 and
// oxygen saturation at index 1.
const std::vector<std::string> kTypes{std::string(platform::health::kHeartRateType), std::string(platform::health::kOxygenSaturationType)};

// The sheet is modal: it runs its own event loop until answered, so the
// answer is given from within that loop, once the sheet is on the screen.
class SheetResponder {
public:
    // Make it on the GUI thread before the question is asked. It looks for the sheet every 10 ms
    // and answers it once. The timer's lambda holds references to the prompt and to this object,
    // so the prompt must live at least as long.
    SheetResponder(QtHealthPermissionPrompt& prompt, std::function<void(HealthPermissionSheet&)> respond)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, &prompt, respond = std::move(respond)] {
            HealthPermissionSheet* sheet = prompt.openSheet();
            // No sheet yet, or one not shown yet: the timer keeps running and tries again.
            if (!sheet || !sheet->isVisible())
                return;
            // Stopped before the answer is given, because responding can run the event loop again,
            // and another tick would then answer the sheet a second time.
            timer_.stop();
            respond(*sheet);
            responded_ = true;
        });
        timer_.start();
    }
    bool responded() const { return responded_; }

private:
    QTimer timer_;
    bool responded_ = false;
};

// A real mouse click rather than a call of click(), so it passes through the widget's event
// handling and has no effect on a disabled button.
void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

struct SheetCase {
    const char* name;
    std::function<void(HealthPermissionSheet&)> respond;
    // One entry for each type in kTypes, or nothing at all if the sheet was closed without an
    // answer. That differs from a refusal, which gives false for both types.
    std::optional<std::vector<bool>> answers;
};

class HealthPermissionSheetTest : public ::testing::TestWithParam<SheetCase> {};

// Asks from a second thread, as the store does, while this thread runs the event loop that shows
// the sheet. The responder plays the user's part with the steps of the current case.
TEST_P(HealthPermissionSheetTest, WorkerThreadGetsTheUsersAnswer)
{
    platform::ui::ColourSchemeInUse colours;
    colours.use(testing::runColourScheme());
    QtHealthPermissionPrompt prompt(colours);
    SheetResponder responder(prompt, [](HealthPermissionSheet& sheet) {
        EXPECT_EQ(sheet.toggle(0)->accessibleName(), QStringLiteral("Heart Rate"));
        EXPECT_EQ(sheet.toggle(1)->accessibleName(), QStringLiteral("Oxygen Saturation"));
        EXPECT_FALSE(sheet.toggle(0)->isChecked());
        EXPECT_FALSE(sheet.allowButton()->isEnabled()); // nothing switched on yet
        GetParam().respond(sheet);
    });
    // Starts as an empty list, which no case expects. The missing answer of the ClosedUnanswered
    // case can therefore only come from the prompt, not from a variable left untouched.
    std::optional<std::vector<bool>> answers{std::vector<bool>{}};
    // Set after the answers are stored, so the waiting thread learns without a lock that the
    // worker is finished with them.
    std::atomic<bool> answered = false;
    std::thread worker([&] {
        answers = prompt.askToShare(kTypes);
        answered = true;
    });
    // The worker waits for the GUI thread: keep it running meanwhile.
    const bool done = QTest::qWaitFor([&] { return answered.load(); }, 5000);
    if (!done) {
        worker.detach();
        FAIL() << "the sheet was not answered";
    }
    worker.join();
    EXPECT_TRUE(responder.responded());
    EXPECT_EQ(answers, GetParam().answers);
    // The prompt no longer hands out a sheet once it has been answered.
    EXPECT_EQ(prompt.openSheet(), nullptr);
}

// The name of a case becomes part of the test's name, so it has to be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    Answers, HealthPermissionSheetTest,
    ::testing::Values(SheetCase{"AllowBoth",
                                [](HealthPermissionSheet& s) {
                                    click(s.toggle(0));
                                    click(s.toggle(1));
                                    click(s.allowButton());
                                },
                                std::vector<bool>{true, true}},
                      SheetCase{"TurnOnAll",
                                [](HealthPermissionSheet& s) {
                                    // One click switches on both types, so the result is the same
                                    // as for AllowBoth.
                                    click(s.turnAllOnButton());
                                    click(s.allowButton());
                                },
                                std::vector<bool>{true, true}},
                      SheetCase{"TurnOffAllOnceAllAreOn",
                                [](HealthPermissionSheet& s) {
                                    // The button's text follows the switches: it offers to turn
                                    // all off only while both are on, and goes back as soon as
                                    // that is no longer so.
                                    EXPECT_EQ(s.turnAllOnButton()->text(), QStringLiteral("Turn On All"));
                                    click(s.toggle(0));
                                    EXPECT_EQ(s.turnAllOnButton()->text(), QStringLiteral("Turn On All"));
                                    click(s.toggle(1));
                                    EXPECT_EQ(s.turnAllOnButton()->text(), QStringLiteral("Turn Off All"));
                                    click(s.turnAllOnButton());
                                    EXPECT_FALSE(s.toggle(0)->isChecked());
                                    EXPECT_EQ(s.turnAllOnButton()->text(), QStringLiteral("Turn On All"));
                                    // Everything is off after the previous step, so only this
                                    // second type ends up allowed: false, true.
                                    click(s.toggle(1));
                                    click(s.allowButton());
                                },
                                std::vector<bool>{false, true}},
                      SheetCase{"AllowHeartRateOnly",
                                [](HealthPermissionSheet& s) {
                                    click(s.toggle(0));
                                    click(s.allowButton());
                                },
                                std::vector<bool>{true, false}},
                      SheetCase{"SwitchedOnAndOffAgain",
                                [](HealthPermissionSheet& s) {
                                    click(s.toggle(1));
                                    click(s.toggle(1));
                                    // Allow is available only while at least one type is switched
                                    // on; the second click took the last one away.
                                    EXPECT_FALSE(s.allowButton()->isEnabled());
                                    click(s.allowButton()); // disabled: no answer yet
                                    click(s.dontAllowButton());
                                },
                                std::vector<bool>{false, false}},
                      SheetCase{"DontAllow",
                                [](HealthPermissionSheet& s) {
                                    // The switch is left on deliberately: Don't Allow overrules
                                    // it, and both answers are false.
                                    click(s.toggle(0));
                                    click(s.dontAllowButton());
                                },
                                std::vector<bool>{false, false}},
                      SheetCase{"ClosedUnanswered",
                                [](HealthPermissionSheet& s) { QTest::keyClick(&s, Qt::Key_Escape); },
                                std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the whole path with a real store file: the question, the sheet, the answer kept by the
// store, and the writes it permits or refuses. The tint of the navigation bars is watched along
// the way, since it changes while the question is open.
TEST(HealthPermissionSheetSetupTest, SetupAsksOnceAndWritesWhatWasAllowed)
{
    testing::TemporaryDataDirectory dataDirectory;
    const auto healthFile = platform::health::LocalHealthPlatform::fileIn(dataDirectory.path());
    // The console can be written to from the store's thread while this one reads the list, so both
    // sides take the lock.
    std::mutex printedMutex;
    std::vector<std::string> printed;
    platform::foundation::Console console;
    console.setOutput([&](std::string_view line) {
        std::lock_guard lock(printedMutex);
        printed.emplace_back(line);
    });
    platform::ui::ColourSchemeInUse colours;
    colours.use(testing::runColourScheme());
    auto prompt = std::make_shared<QtHealthPermissionPrompt>(colours);
    health::HealthStoreWriter writer(console);
    writer.setHealthPlatform(std::make_shared<platform::health::LocalHealthPlatform>(healthFile, prompt));
    Appearance appearance(colours);
    auto tint = std::make_shared<HealthQuestionTint>(appearance);
    // The listener holds a share of the tint object, which keeps it alive for as long as the
    // writer may report a question.
    writer.setPermissionQuestionListener([tint](auto question) { tint->follow(question); });
    appearance.apply();
    ASSERT_EQ(appearance.navigationBarTint(), QColor(Qt::white));

    SheetResponder responder(*prompt, [&appearance, &colours](HealthPermissionSheet& sheet) {
        // The sheet comes in the system's colours.
        EXPECT_EQ(appearance.navigationBarTint(), std::nullopt);
        EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("color: ") + platform::ui::css(colours.palette().accent)));
        // Only heart rate is allowed, which decides the outcome of both writes further down.
        click(sheet.toggle(0));
        testing::saveScreenshot(&sheet, QStringLiteral("dialog-health-access"));
        click(sheet.allowButton());
    });
    writer.askPermission();
    // The completion runs on the store's thread; the tint comes back on ours.
    ASSERT_TRUE(QTest::qWaitFor([&] { return appearance.navigationBarTint() == QColor(Qt::white); }, 5000));
    // The tint was white before the question too, so this confirms that a sheet was really shown
    // and answered.
    EXPECT_TRUE(responder.responded());
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("color: rgb(255, 255, 255)")));

    // Capturing starts only now, so the count below covers the two writes and nothing from the
    // setup.
    testing::LogCapture log(platform::foundation::LogLevel::Debug);
    // The fraction does not reach the store: 72.4 is read back as 72.0 below.
    writer.writeHeartrate(72.4, platform::foundation::Clock().now());
    writer.writeSpo2(97.0, platform::foundation::Clock().now());
    EXPECT_EQ(log->count("I'm sorry. Not authorized to write spo2."), 1u);
    // A second store object on the same file, so the sample is read from what was saved and not
    // from the writer's memory.
    platform::health::LocalHealthStore reader(healthFile, nullptr);
    std::vector<platform::health::HealthSample> samples;
    // The write may land later, so the file is read repeatedly for up to three seconds. The
    // assignment inside the condition keeps the last result for the checks that follow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(samples = reader.samples()).empty(); }, 3000));
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].quantityType.identifier, platform::health::kHeartRateType);
    EXPECT_EQ(samples[0].quantity.value, 72.0);

    // Decided types are not asked about again.
    writer.askPermission();
    // Allows a sheet 100 ms to appear; without the wait, its absence would prove little.
    QTest::qWait(100);
    EXPECT_EQ(prompt->openSheet(), nullptr);
    {
        std::lock_guard lock(printedMutex);
        // Two requests, two completions: the second one finishes as well, although no sheet was
        // needed for it.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), "User completed authorisation request."), 2);
    }
    // The store is closed first, then the console lets go of the lambda that refers to this test's
    // local variables.
    writer.closeHealthStore();
    console.setOutput(nullptr);
}

} // namespace
} // namespace lumitra::app
