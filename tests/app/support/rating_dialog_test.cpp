// The rating question as the app asks it, and what each answer does to the
// prompt's counts in the user defaults.
#include "testing/qt/QtTestSupport.h"
#include "testing/qt/ScreenshotSupport.h"

#include "app/support/RatingDialog.h"
#include "support/RatingPrompt.h"
#include "support/ApplicationSettings.h"
#include "testing/LogCapture.h"
#include "testing/TestDefaults.h"

#include <QUrl>

#include <functional>
#include <vector>

namespace lumitra::app {
namespace {

// One answer to the question: openerWorks is what the test feeds in, while opensReviewPage and
// askedAgain are what it expects. opensReviewPage means that opening was attempted, even if it
// failed.
struct RatingCase {
    const char* name;
    std::function<void(RatingDialog&)> respond;
    bool openerWorks;
    bool opensReviewPage;
    bool askedAgain; // on the next use
};

class RatingDialogTest : public ::testing::TestWithParam<RatingCase> {};

// Launches once to get the dialog, answers it, then launches again to see whether the answer
// silenced the prompt.
TEST_P(RatingDialogTest, AnswerReachesThePrompt)
{
    const RatingCase& c = GetParam();
    testing::TestDefaults defaults;
    testing::LogCapture log(platform::foundation::LogLevel::Info);
    const platform::foundation::Clock clock;
    support::RatingPrompt prompt(*defaults, clock);
    // With no days or events to wait for and a single use required, the first launch already makes
    // the question due.
    prompt.setDaysUntilPrompt(0.0);
    prompt.setEventsUntilPrompt(0);
    prompt.setUsesUntilPrompt(1);
    std::vector<QUrl> opened;
    std::vector<RatingDialog*> shown;
    // The functions handed over here capture local variables by reference, so the prompt must not
    // call them after the test; the last line takes the asker away for that reason.
    installRatingAsker(prompt, {[] { return nullptr; },
                                [&](const QUrl& url) {
                                    opened.push_back(url);
                                    return c.openerWorks;
                                },
                                [&](RatingDialog& dialog) { shown.push_back(&dialog); },
                                support::ApplicationSettings::readBundled().reviewPageAddress});

    prompt.appLaunched(true);
    EXPECT_TRUE(shown.empty()); // not in the middle of the launch
    // The dialog comes up from the event loop after the launch has returned, so the test waits for
    // it, up to two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 2000));
    RatingDialog& dialog = *shown.front();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rate Lumitra"));
    EXPECT_TRUE(dialog.isVisible());
    c.respond(dialog);
    // Deferred deletions aren't carried out by merely returning to the test, so they are run here
    // by hand. The reference to the dialog mustn't be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (c.opensReviewPage) {
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].toString().toStdString(), support::ApplicationSettings::readBundled().reviewPageAddress);
    } else {
        EXPECT_TRUE(opened.empty());
    }
    // Only RateWithoutABrowser expects a line, since it alone tries to open the page and fails;
    // the other cases expect 0.
    EXPECT_EQ(log->countPrefix("rating: cannot open "), c.opensReviewPage && !c.openerWorks ? 1u : 0u);

    // Drops the pointer to the first dialog, which may be gone by now, so the list holds only what
    // the second launch shows.
    shown.clear();
    prompt.appLaunched(true);
    // There is no event to wait for when no question is expected, so a short fixed wait gives one
    // the chance to appear.
    QTest::qWait(20);
    EXPECT_EQ(shown.size(), c.askedAgain ? 1u : 0u);
    for (RatingDialog* again : shown)
        again->reject();
    // The lists captured by the asker were declared after the prompt and so are destroyed before
    // it.
    prompt.setAsker({});
}

void click(RatingDialog& dialog, support::RatingPrompt::Answer answer) { QTest::mouseClick(dialog.button(answer), Qt::LeftButton); }

// Later and closing with Escape have the same outcome: no page, and the question returns. Never
// and a successful Rate end it. The last argument turns each name into part of the test's name, so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Answers, RatingDialogTest,
    ::testing::Values(
        RatingCase{"Rate", [](RatingDialog& d) { click(d, support::RatingPrompt::Answer::Rate); }, true, true, false},
        // The user wanted to rate but the page did not open: ask again.
        RatingCase{"RateWithoutABrowser", [](RatingDialog& d) { click(d, support::RatingPrompt::Answer::Rate); }, false, true,
                   true},
        RatingCase{"Later", [](RatingDialog& d) { click(d, support::RatingPrompt::Answer::Later); }, true, false, true},
        RatingCase{"Never", [](RatingDialog& d) { click(d, support::RatingPrompt::Answer::Never); }, true, false, false},
        RatingCase{"Closed", [](RatingDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RatingDialogScreenshotTest, Dialog)
{
    // Made directly, without a prompt, because only its looks matter here.
    RatingDialog dialog(testing::runPalette());
    dialog.show();
    QTest::qWait(50);
    testing::saveScreenshot(&dialog, QStringLiteral("dialog-rating"));
}

} // namespace
} // namespace lumitra::app
