// Screenshots of the options screen and the information screens, saved in
// $LUMITRA_SCREENSHOT_DIR (default: the build tree).
#include "testing/qt/ScreenshotSupport.h"
#include "testing/qt/QtTestSupport.h"

#include "app/support/DocumentScreen.h"
#include "app/support/FaqScreen.h"
#include "app/support/HealthHowtoScreen.h"
#include "app/support/IntroScreen.h"
#include "app/shared/MainLayout.h"
#include "app/shared/ScreenRegistry.h"
#include "app/support/OptionsScreen.h"
#include "platform/ui/qt/PageContainer.h"
#include "platform/ui/qt/QtAlertPresenter.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "support/FaqList.h"
#include "testing/TestContext.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>

namespace lumitra::app {
namespace {

using testing::settle;

void save(QWidget* widget, const QString& name) { testing::saveScreenshot(widget, name); }

// Shows the screens in a phone-sized navigator of 375 by 667, above a plain white base screen. A
// test brings up a screen, puts it into the wanted state and calls shoot(), which saves the whole
// navigator and not just the top screen.
class InfoScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context is filled before a test makes its screens, since they are created from it.
        context.setAlertPresenter(presenter);
        context.setFaqList(support::FaqList::load());
        navigator.resize(375, 667);
        base = new platform::ui::ScreenController(QStringLiteral("base"));
        base->setStyleSheet(QStringLiteral("background: white;"));
        navigator.push(base, false);
        navigator.show();
    }

    // Makes the screen through the navigator's factory, as the application's own transitions do by
    // name, and returns it once the layout has settled.
    platform::ui::ScreenController* push(const char* identifier)
    {
        platform::ui::ScreenController* screen = navigator.instantiate(QString::fromLatin1(identifier));
        EXPECT_NE(screen, nullptr) << identifier;
        navigator.push(screen, false);
        settle(&navigator);
        QTest::qWait(50);
        return screen;
    }
    // Settles again and waits another 120 ms, so that a change made just before the call is
    // finished when the picture is taken.
    void shoot(const QString& name)
    {
        settle(&navigator);
        QTest::qWait(120);
        save(&navigator, name);
    }

    testing::TestContext context;
    // The lambda asks for the navigator only when an alert needs a parent, so it may name a member
    // that is declared, and constructed, after this one.
    std::shared_ptr<platform::ui::QtAlertPresenter> presenter = std::make_shared<platform::ui::QtAlertPresenter>(context.colours(), [this] { return &navigator; });
    platform::ui::ScreenNavigator navigator{MainLayout::layout(), applicationScreens().factoryFor(context)};
    platform::ui::ScreenController* base = nullptr;
};

TEST_F(InfoScreenshotTest, Options)
{
    push(OptionsScreen::kIdentifier);
    shoot(QStringLiteral("options"));
    auto* options = qobject_cast<OptionsScreen*>(navigator.topScreen());
    ASSERT_NE(options, nullptr);
    // Indexes start at 0: with three sections the last is number 2. The same holds for the row
    // within it, and scrolling to that row brings the end of the list into view.
    const int last = static_cast<int>(OptionsScreen::sections().size()) - 1;
    options->findChild<QScrollArea*>()->ensureWidgetVisible(
        options->rowWidget(last, static_cast<int>(OptionsScreen::sections()[last].rows.size()) - 1));
    shoot(QStringLiteral("options-end"));
    // The question is left open, as it is the subject of the next picture.
    options->askForEmail();
    shoot(QStringLiteral("options-email"));
}

TEST_F(InfoScreenshotTest, IntroductionPagesAndNotice)
{
    IntroScreen::present(*base);
    auto* intro = qobject_cast<IntroScreen*>(navigator.topScreen());
    ASSERT_NE(intro, nullptr);
    // The first page is taken as it opens and a swipe comes before each of the others, so three
    // swipes give intro-1 to intro-4.
    for (int page = 0; page < 4; ++page) {
        if (page > 0)
            intro->swipeleft();
        shoot(QStringLiteral("intro-%1").arg(page + 1));
    }
    // Skipping from the last page brings up the notice.
    intro->buttonSkipTapped();
    shoot(QStringLiteral("intro-notice"));
}

TEST_F(InfoScreenshotTest, HealthWalkThrough)
{
    auto* howto = qobject_cast<HealthHowtoScreen*>(push("HKHowtoViewController"));
    ASSERT_NE(howto, nullptr);
    for (int page = 0; page < 4; ++page) {
        // Turned through the page container rather than by a swipe; again the first page needs no
        // step.
        if (page > 0)
            howto->pageContainer()->showNextPage();
        shoot(QStringLiteral("healthdata-%1").arg(page + 1));
    }
}

TEST_F(InfoScreenshotTest, DocumentsAboutAndFaq)
{
    // The part after the colon selects the document, so one screen class serves both this text and
    // the terms.
    auto* howItWorks = qobject_cast<DocumentScreen*>(push("DocumentViewController:howItWorks"));
    ASSERT_NE(howItWorks, nullptr);
    shoot(QStringLiteral("howitworks"));
    // Scrolls down to the figure; the scroll bar limits the value to its range if the text is
    // shorter.
    howItWorks->webView()->verticalScrollBar()->setValue(500);
    shoot(QStringLiteral("howitworks-figure"));
    // Back to the base screen, so that the documents do not pile up on each other.
    navigator.pop(false);
    push("DocumentViewController:terms");
    shoot(QStringLiteral("terms"));
    navigator.pop(false);
    push("AboutViewController");
    shoot(QStringLiteral("about"));
    navigator.pop(false);
    FaqScreen::present(*base);
    shoot(QStringLiteral("faq"));
}

} // namespace
} // namespace lumitra::app
