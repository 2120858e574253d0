/*
 * Drives the introduction, the health walk-through, the document and about pages, the Help menu,
 * the release notes pop-up and the FAQ as real Qt widgets, and checks what they show and where
 * they lead. Screens are mostly made by identifier through a navigator or presented over a plain
 * base screen, and the navigator's list of modals then tells what is open. Pop-ups, opened
 * addresses and log lines are read from recorders, so a test closes a pop-up by calling its
 * dismiss callback itself. Steps that may animate are generally followed by settle before the
 * result is read.
 */
#include "platform/ui/qt/AnimationPace.h"
#include "platform/ui/qt/QtPalette.h"
#include "testing/qt/QtTestSupport.h"
#include "testing/qt/ScreenshotSupport.h"

#include "app/ApplicationMenu.h"
#include "app/DesktopWorkspace.h"
#include "app/measurement/MeasurementScreen.h"
#include "app/support/AboutScreen.h"
#include "app/support/DocumentScreen.h"
#include "app/support/FaqRow.h"
#include "app/support/FaqScreen.h"
#include "app/support/HealthHowtoPage.h"
#include "app/support/HealthHowtoScreen.h"
#include "app/support/IntroScreen.h"
#include "app/shared/MainLayout.h"
#include "lifecycle/AppContext.h"
#include "app/shared/ScreenRegistry.h"
#include "app/measurement/MainScreenServices.h"
#include "app/shared/NavigationBar.h"
#include "app/support/WhatsNewView.h"
#include "tuning/DeviceModel.h"
#include "tuning/TuningSettings.h"
#include "platform/ui/qt/PageIndicator.h"
#include "platform/ui/qt/PageContainer.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "support/ApplicationInfo.h"
#include "support/ApplicationSettings.h"
#include "support/BundledReleaseNotes.h"
#include "support/FaqList.h"
#include "support/FirstTimeNote.h"
#include "testing/qt/InfoScreenFixture.h"
#include "testing/LogCapture.h"

#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTextDocument>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace lumitra::app {
namespace {

using testing::LogCapture;
using testing::settle;

// A navigator of the application's layout with a plain screen at the bottom
// to present from.
class OnNavigatorTest : public testing::InfoScreenTest {
protected:
    // The base fixture goes first, since the tests use the context and recorders it supplies. The
    // base screen is pushed without animation, so there is something to present from as soon as a
    // test body starts.
    void SetUp() override
    {
        InfoScreenTest::SetUp();
        navigator.resize(375, 667);
        base = new platform::ui::ScreenController(QStringLiteral("base"));
        navigator.push(base, false);
        // Qt reports a widget as visible only when its ancestors are shown too, so the isVisible
        // checks on buttons depend on this.
        navigator.show();
    }
    // Told of each animation of the navigator's screens.
    platform::ui::AnimationPace::RunObserver& animationObserver() { return platform::ui::AnimationPace::of(navigator).observer; }

    // Built from the inherited context, which exists by then because base class members are
    // constructed before those of a derived class and destroyed after them.
    platform::ui::ScreenNavigator navigator{MainLayout::layout(), applicationScreens().factoryFor(context)};
    platform::ui::ScreenController* base = nullptr;
};

// ---- introduction ----

class IntroTest : public OnNavigatorTest {
protected:
    // Builds the introduction by hand instead of through the layout, so that the test's own
    // callback takes the place of the health set-up.
    IntroScreen* presentIntro()
    {
        // The callback samples the modal list at the moment it runs. Looking afterwards could not
        // tell whether the introduction had gone before or after the question was asked.
        auto* intro = new IntroScreen(context.defaults(), context.alertPresenter(), context.machineIdentifier(), [this] {
            ++healthSetups;
            introGoneWhenAsked = navigator.modals().empty();
        }, context.palette());
        navigator.present(intro, false);
        settle(intro);
        return intro;
    }

    int healthSetups = 0;
    // Starts false, so a callback that never ran fails the expectation as well as one that ran too
    // early.
    bool introGoneWhenAsked = false;
};

TEST_F(IntroTest, FourStepsAndTheFirstShownAtOnce)
{
    IntroScreen* intro = presentIntro();
    EXPECT_EQ(intro->currentPage(), 0);
    EXPECT_EQ(intro->pages(), 4);
    EXPECT_EQ(intro->titles(), (QStringList{"Step 1: Calibrate", "Step 2: Ready", "Step 3: Wait", "Step 4: Done"}));
    EXPECT_EQ(intro->images(), (QStringList{"dummyimg1.png", "dummyimg2.png", "dummyimg3.png", "dummyimg4.png"}));
    EXPECT_EQ(intro->titleLabel()->text(), QStringLiteral("Step 1: Calibrate"));
    EXPECT_EQ(intro->textLabel()->text(),
              QStringLiteral("Begin measuring by pressing START - this calibrates the camera."));
    // The image names would match even if no picture could be loaded; a pixmap that is not null
    // shows that the first one was.
    EXPECT_FALSE(intro->imageView()->pixmap().isNull());
    EXPECT_EQ(intro->pageControl()->numberOfPages(), 4);
    EXPECT_EQ(intro->pageControl()->currentPage(), 0);
    EXPECT_EQ(intro->pageControl()->currentPageIndicatorTintColor(), platform::ui::qColour(context.palette().brand));
}

// Each case ties a machine to its device row and to the second step's sentence. For example,
// iPhone8,1 must give the row iphone6s and the sentence about the light shining on the fingertip.
TEST_F(IntroTest, ReadyTextFollowsTheMachine)
{
    const struct {
        const char* machine;
        const char* model;
        const char* text;
    } cases[] = {
        {"iPhone9,1", "iphone7", "Now cover both the camera lens and the flash with your finger."},
        {"iPhone8,1", "iphone6s", "Now cover lens with your finger. The flash's light must shine on your fingertip."},
        {"iPhone7,1", "iphone6plus", "Now cover lens with your finger. The flash's light must shine on your fingertip."},
        {"iPhone4,1", "iphone4s", "Now cover both the camera lens and the flash with your finger."},
        // A computer is served by the phone rows' default, but has no flash.
        {"x86_64", "iphone6", "Now cover the camera with your fingertip and hold a lamp or phone torch right behind it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        context.setMachineIdentifier(std::string(c.machine));
        // The row is checked before the text, so a wrong sentence below cannot be blamed on the
        // lookup. A failed ASSERT ends the whole test, and the machines after it are not tried.
        ASSERT_EQ(context.deviceRow(), c.model);
        IntroScreen intro(context.defaults(), context.alertPresenter(), context.machineIdentifier(), [] {}, context.palette());
        // This screen is never presented, so the test has it built explicitly before reading from
        // it.
        intro.buildIfNeeded();
        EXPECT_EQ(intro.subTitles()[1], QString::fromUtf8(c.text));
    }
}

// One turn must animate three widgets twice: title, picture and text slide out, then slide in.
// That makes six runs for each swipe.
TEST_F(IntroTest, SwipesTurnPagesWithOutgoingThenIncomingAnimations)
{
    IntroScreen* intro = presentIntro();
    std::vector<std::pair<QWidget*, QString>> runs;
    // The form is folded into the name, so one string holds both: slideRight with the form To is
    // recorded as "slideRight to".
    animationObserver() = ([&](QWidget* widget, const QString& name, platform::ui::AnimationForm form) {
        runs.emplace_back(widget, name + (form == platform::ui::AnimationForm::To ? QStringLiteral(" to") : QString()));
    });

    intro->swipeleft();
    settle(intro);
    EXPECT_EQ(intro->currentPage(), 1);
    EXPECT_EQ(intro->pageControl()->currentPage(), 1);
    EXPECT_EQ(intro->titleLabel()->text(), QStringLiteral("Step 2: Ready"));
    EXPECT_EQ(intro->textLabel()->text(), intro->subTitles()[1]);
    const std::vector<std::pair<QWidget*, QString>> expected{
        {intro->titleLabel(), "slideRight to"}, {intro->imageView(), "slideRight to"},
        {intro->textLabel(), "slideRight to"},  {intro->titleLabel(), "slideLeft"},
        {intro->imageView(), "slideLeft"},      {intro->textLabel(), "slideLeft"}};
    // Moves the outgoing runs to the front and keeps the recorded order inside both groups. Title
    // out, title in, picture out, picture in becomes title out, picture out, title in, picture in,
    // so the comparison does not depend on how the widgets interleave.
    auto sorted = [](std::vector<std::pair<QWidget*, QString>> list) {
        // The incoming runs follow their own outgoing one; order within a kind is the elements'.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.second.endsWith(" to") && !b.second.endsWith(" to"); });
        return list;
    };
    EXPECT_EQ(sorted(runs), expected);

    // Emptied so that the six runs counted below belong to the swipe back alone.
    runs.clear();
    intro->swiperight();
    settle(intro);
    EXPECT_EQ(intro->currentPage(), 0);
    EXPECT_EQ(intro->titleLabel()->text(), QStringLiteral("Step 1: Calibrate"));
    ASSERT_EQ(runs.size(), 6u);
    // Going back mirrors the names: the old page leaves with slideLeft and the previous one enters
    // with slideRight. The first run recorded must be an outgoing one and the last an incoming
    // one.
    EXPECT_EQ(runs[0].second, QStringLiteral("slideLeft to"));
    EXPECT_EQ(runs.back().second, QStringLiteral("slideRight"));
}

TEST_F(IntroTest, SwipingPastEitherEndChangesNothing)
{
    IntroScreen* intro = presentIntro();
    // Counting animations catches a page that slides away and is replaced by itself, which the
    // page number alone would not show.
    int animations = 0;
    animationObserver() = ([&](QWidget*, const QString&, platform::ui::AnimationForm) { ++animations; });
    intro->swiperight();
    settle(intro);
    EXPECT_EQ(intro->currentPage(), 0);
    EXPECT_EQ(animations, 0);
    EXPECT_FALSE(intro->getStartedButton()->isVisible());

    // Three swipes lead from page 0 to page 3, the last of four. Their animations are counted too,
    // hence the reset before the swipe past the end.
    for (int i = 0; i < 3; ++i) {
        intro->swipeleft();
        settle(intro);
    }
    ASSERT_EQ(intro->currentPage(), 3);
    EXPECT_EQ(intro->titleLabel()->text(), QStringLiteral("Step 4: Done"));
    animations = 0;
    intro->swipeleft();
    settle(intro);
    EXPECT_EQ(intro->currentPage(), 3);
    EXPECT_EQ(intro->pageControl()->currentPage(), 3);
    EXPECT_EQ(intro->titleLabel()->text(), QStringLiteral("Step 4: Done"));
    EXPECT_EQ(animations, 0);
    // The last page ends with a way on, as Skip.
    EXPECT_TRUE(intro->getStartedButton()->isVisible());
    intro->getStartedButton()->click();
    // Must be an ASSERT: calling back() on an empty vector on the next line would be undefined
    // behaviour.
    ASSERT_FALSE(alerts->popups.empty());
    EXPECT_EQ(alerts->popups.back().kind, platform::ui::PopupKind::Warning);
}

// The drag runs 180 pixels to the left, from x 300 to x 120, and only 10 down, so it counts as a
// swipe left and goes forward. The left arrow key does the opposite and goes back a page.
TEST_F(IntroTest, DragsAndArrowKeysSwipe)
{
    IntroScreen* intro = presentIntro();
    QTest::mousePress(intro, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseRelease(intro, Qt::LeftButton, {}, QPoint(120, 310));
    settle(intro);
    EXPECT_EQ(intro->currentPage(), 1);
    QTest::keyClick(intro, Qt::Key_Left);
    settle(intro);
    EXPECT_EQ(intro->currentPage(), 0);
}

TEST_F(IntroTest, NoticeOnTheFirstExitOnlyThenPermissionAfterTheIntroHasGone)
{
    ASSERT_FALSE(support::FirstTimeNote::wasShown(context.defaults()));
    IntroScreen* intro = presentIntro();
    QTest::mouseClick(intro->skipButton(), Qt::LeftButton);
    ASSERT_EQ(alerts->popups.size(), 1u);
    // Copied out of the list, so the request and its callback stay valid even if a later pop-up
    // makes the vector move its elements.
    const platform::ui::PopupRequest notice = alerts->popups[0];
    EXPECT_EQ(notice.kind, platform::ui::PopupKind::Warning) << "a warning, not a success";
    EXPECT_EQ(notice.title, "INTENDED USE");
    EXPECT_EQ(notice.subtitle, IntroScreen::kNoticeText);
    EXPECT_NE(notice.subtitle.find("NOT INTENDED FOR MEDICAL USE"), std::string::npos);
    EXPECT_EQ(notice.closeButtonTitle, "Done");
    EXPECT_FALSE(notice.closeOnTapOutside);
    EXPECT_EQ(notice.durationSeconds, 0.0);
    // Until the notice is closed the introduction stays and nothing is asked.
    EXPECT_EQ(navigator.modals().size(), 1u);
    EXPECT_EQ(healthSetups, 0);
    EXPECT_FALSE(support::FirstTimeNote::wasShown(context.defaults()));

    // Plays the user closing the notice. Only now may the note be stored as shown, the
    // introduction go and the health set-up run, in such an order that the callback finds no modal
    // left.
    notice.onDismiss();
    EXPECT_TRUE(support::FirstTimeNote::wasShown(context.defaults()));
    EXPECT_TRUE(navigator.modals().empty());
    EXPECT_EQ(healthSetups, 1);
    EXPECT_TRUE(introGoneWhenAsked);
    settle(&navigator);

    // The note is stored by now, so leaving again closes the introduction at once. The pop-up
    // count and the set-up count both stay at 1.
    IntroScreen* again = presentIntro();
    again->buttonSkipTapped();
    EXPECT_EQ(alerts->popups.size(), 1u);
    EXPECT_TRUE(navigator.modals().empty());
    EXPECT_EQ(healthSetups, 1);
}

// Only the base screen is passed in, so the introduction must reach the navigator through it and
// come from the layout, not from the constructor call used by the other tests.
TEST_F(IntroTest, ShowIntroPresentsTheLayoutsIntroduction)
{
    IntroScreen::present(*base);
    ASSERT_EQ(navigator.modals().size(), 1u);
    EXPECT_NE(qobject_cast<IntroScreen*>(navigator.modals()[0]), nullptr);
}

// ---- health-app walk-through ----

class HealthHowtoTest : public OnNavigatorTest {
protected:
    // Made by its layout identifier, so the tests also prove that the registry gives a
    // HealthHowtoScreen under that name.
    HealthHowtoScreen* pushHowto()
    {
        auto* howto = qobject_cast<HealthHowtoScreen*>(navigator.instantiate(QStringLiteral("HKHowtoViewController")));
        navigator.push(howto, false);
        settle(howto);
        return howto;
    }
};

TEST_F(HealthHowtoTest, FourPicturesInAPageContainer)
{
    HealthHowtoScreen* howto = pushHowto();
    ASSERT_NE(howto, nullptr);
    ASSERT_NE(howto->pageContainer(), nullptr);
    EXPECT_EQ(howto->pageImages(), (QStringList{"hkhowto_page1.png", "hkhowto_page2.png", "hkhowto_page3.png",
                                                "hkhowto_page4.png"}));
    EXPECT_EQ(howto->pageCount(), 4);
    EXPECT_EQ(howto->firstPageIndex(), 0);
    EXPECT_EQ(howto->currentPageIndex(), 0u);
    EXPECT_EQ(howto->pageContainer()->pageIndicator()->numberOfPages(), 4);
    auto* page = qobject_cast<HealthHowtoPage*>(howto->pageContainer()->currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->howtoImage()->pixmap().isNull());
    EXPECT_TRUE(howto->isAncestorOf(page));

    // Valid indexes run from 0 to 3, so 4 is the first one past the end and must give no page.
    EXPECT_EQ(howto->pageAtIndex(4), nullptr);
    // File names count from 1 while indexes count from 0: index 0 gives hkhowto_page1.png and
    // index 3 gives hkhowto_page4.png. Indexes 4 and 5 must give an empty name, not the name of a
    // picture that is not in the list.
    for (std::size_t index = 0; index < 6; ++index)
        EXPECT_EQ(HealthHowtoPage::imageNameForIndex(index),
                  index < 4 ? QStringLiteral("hkhowto_page%1.png").arg(index + 1) : QString());
    // A page that carries the not-found marker has no neighbours; the marker must not be treated
    // as a position to add one to or take one from.
    HealthHowtoPage lost(context.palette());
    lost.pageIndex = HealthHowtoScreen::kNotFound;
    EXPECT_EQ(howto->pageBefore(&lost), nullptr);
    EXPECT_EQ(howto->pageAfter(&lost), nullptr);
}

TEST_F(HealthHowtoTest, WalkThroughStopsAtItsEndsAndStartsAgain)
{
    HealthHowtoScreen* howto = pushHowto();
    platform::ui::PageContainer* pages = howto->pageContainer();
    ASSERT_NE(pages, nullptr);
    // The return value tells whether a page was turned. At either end it is false and the index
    // stays as it was.
    EXPECT_FALSE(pages->showPreviousPage());
    EXPECT_EQ(howto->currentPageIndex(), 0u);
    for (std::size_t expected = 1; expected <= 3; ++expected) {
        EXPECT_TRUE(pages->showNextPage());
        settle(howto);
        EXPECT_EQ(howto->currentPageIndex(), expected);
        EXPECT_EQ(pages->pageIndicator()->currentPage(), static_cast<int>(expected));
    }
    EXPECT_FALSE(pages->showNextPage());
    EXPECT_EQ(howto->currentPageIndex(), 3u);
    // These turns follow each other without settling, so each must be accepted while the one
    // before may still be moving.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages->showPreviousPage());
    EXPECT_FALSE(pages->showPreviousPage());
    EXPECT_EQ(howto->currentPageIndex(), 0u);

    // Moves on to page 2 first, so that the start button has something to go back from.
    pages->showNextPage();
    pages->showNextPage();
    settle(howto);
    LogCapture log(platform::foundation::LogLevel::Debug);
    QTest::mouseClick(howto->startButton(), Qt::LeftButton);
    EXPECT_EQ(log->count("start walk through"), 1u);
    // Read before settling: the index and the indicator must change with the click and not wait
    // for the animation. The child count below is taken after settling, when pages on their way
    // out have gone.
    EXPECT_EQ(howto->currentPageIndex(), 0u);
    EXPECT_EQ(pages->pageIndicator()->currentPage(), 0);
    settle(howto);
    // Pages turned away do not pile up.
    EXPECT_EQ(pages->findChildren<HealthHowtoPage*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

// ---- documents and about ----

TEST_F(OnNavigatorTest, DocumentPagesShowTheirResources)
{
    // The flag says whether making the screen writes the HERTIL log line: once for the first page,
    // not at all for the terms.
    const struct {
        const char* screen;
        const char* heading;
        bool logsHertil;
    } cases[] = {{"DocumentViewController:howItWorks", "How Lumitra works", true}, {"DocumentViewController:terms", "Terms of use", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // The capture must exist before the screen is made, because the line is expected during
        // instantiation. A new one for each case keeps the counts apart.
        LogCapture log(platform::foundation::LogLevel::Debug);
        auto* page = qobject_cast<DocumentScreen*>(navigator.instantiate(QString::fromLatin1(c.screen)));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(log->count("HERTIL"), c.logsHertil ? 1u : 0u);
        const QString text = page->webView()->toPlainText();
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.heading))) << text.left(80).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("not a medical device"), Qt::CaseInsensitive) ||
                    text.contains(QStringLiteral("sports use"), Qt::CaseInsensitive));
        // The page was never pushed or presented, so the test deletes it itself.
        delete page;
    }
    auto* howItWorks =
        qobject_cast<DocumentScreen*>(navigator.instantiate(QStringLiteral("DocumentViewController:howItWorks")));
    for (const char* figure : {"images/howitworks_light.png", "images/howitworks_trace.png"}) {
        // Asks the text view and not the file system, which tests that the view can resolve these
        // relative names.
        const QVariant image =
            howItWorks->webView()->loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(figure)));
        EXPECT_FALSE(image.isNull()) << figure;
    }
    delete howItWorks;
}

TEST_F(OnNavigatorTest, AboutShowsTheVersionAndOpensTheWebSite)
{
    // Set before the screen is made, since the label is read straight afterwards. Only the version
    // 2.1 may appear in it, not the build number 20100.
    context.setApplicationInfo(support::ApplicationInfo{"Lumitra", "2.1", "20100"});
    auto* about = qobject_cast<AboutScreen*>(navigator.instantiate(QStringLiteral("AboutViewController")));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->versionLabel()->text(), QStringLiteral("Version 2.1"));
    QTest::mouseClick(about->linkButton(), Qt::LeftButton);
    // Comparing the whole list proves that one click opens exactly one address. The expected
    // address is read from the bundled settings, so the test follows a change there.
    EXPECT_EQ(opener->opened, std::vector<std::string>{support::ApplicationSettings::readBundled().webSiteAddress});
    delete about;
}

// ---- the menu bar ----

TEST_F(OnNavigatorTest, TheHelpMenuOpensTheFaqAndAboutOverTheFrontScreenOnceEach)
{
    QMenuBar bar;
    // A plain screen with the same identifier takes the place of the measurement screen, so the
    // workspace starts without it. Other identifiers get their real screens from the registry.
    DesktopWorkspace workspace([this](const QString& identifier) -> platform::ui::ScreenController* {
        if (identifier == QLatin1String(MeasurementScreen::kIdentifier))
            return new platform::ui::ScreenController(identifier);
        return applicationScreens().instantiate(identifier, context);
    }, context.colours());
    workspace.resize(375, 667);
    ASSERT_NE(workspace.start(context.defaults()), nullptr);
    workspace.show();
    // Hides the fixture's member of the same name: from here on, navigator means the workspace's
    // own, and the fixture's plays no part.
    platform::ui::ScreenNavigator& navigator = workspace.screens();
    installApplicationMenu(bar, workspace, context);
    // Looks an action up by menu title and text, both with their ampersands, and gives null when
    // there is none. Callers that must have the item assert on it.
    const auto item = [&bar](const QString& menuTitle, const QString& text) -> QAction* {
        for (QAction* menu : bar.actions())
            if (menu->text() == menuTitle && menu->menu())
                for (QAction* action : menu->menu()->actions())
                    if (action->text() == text)
                        return action;
        return nullptr;
    };
    const struct {
        const char* item;
        const char* screen;
    } cases[] = {{"&FAQ", FaqScreen::kIdentifier}, {"&About Lumitra", AboutScreen::kIdentifier}};
    // Grows with each case because the screens are left open: the FAQ makes it 1, and About opened
    // over the FAQ makes it 2. The second trigger must leave it unchanged.
    std::size_t opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* action = item(QStringLiteral("&Help"), QString::fromLatin1(c.item));
        ASSERT_NE(action, nullptr);
        action->trigger();
        settle(&navigator);
        ASSERT_NE(navigator.topScreen(), nullptr);
        EXPECT_EQ(navigator.topScreen()->identifier(), QString::fromLatin1(c.screen));
        EXPECT_EQ(navigator.modals().size(), ++opened);
        action->trigger(); // not a second time over itself
        settle(&navigator);
        EXPECT_EQ(navigator.modals().size(), opened);
    }
    EXPECT_EQ(item(QStringLiteral("&Help"), QStringLiteral("&FAQ"))->shortcut(), QKeySequence(Qt::Key_F1));
    QAction* quit = item(QStringLiteral("&File"), QStringLiteral("&Quit"));
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->shortcut().isEmpty());

    QMenu* help = nullptr;
    for (QAction* menu : bar.actions())
        if (menu->text() == QStringLiteral("&Help"))
            help = menu->menu();
    ASSERT_NE(help, nullptr);
    // popup returns at once, whereas exec would wait for the menu to close and the screenshot
    // would never be taken.
    help->popup(QPoint(0, 0));
    settle(help);
    testing::saveScreenshot(help, QStringLiteral("help-menu"));
    help->close();
}

// ---- what's new ----

class ScriptedReleaseNotes final : public support::ReleaseNotesSource {
public:
    // Answers inside the call itself, so a caller has its result before the call returns. Without
    // notes it passes on an empty optional together with an error text.
    void fetchReleaseNotes(const std::string& storeIdentifier, Answer answer) override
    {
        asked.push_back(storeIdentifier);
        answer(notes, notes ? "" : "offline");
    }
    std::optional<std::string> notes;
    std::vector<std::string> asked;
};

TEST_F(OnNavigatorTest, WhatsNewTitleCarriesTheVersion)
{
    context.setApplicationInfo(support::ApplicationInfo{"Lumitra", "2.1", "20100"});
    auto source = std::make_shared<ScriptedReleaseNotes>();
    // The first round has notes from the source and the second has none, which plays being
    // offline.
    for (const auto& notes : {std::optional<std::string>("Pictures for every step."), std::optional<std::string>()}) {
        alerts->popups.clear();
        source->notes = notes;
        context.setReleaseNotesSource(source);
        WhatsNewView::show(context);
        // No waiting is needed, as the source has answered by the time show returns. The list was
        // emptied at the top of the round, so exactly one pop-up must come from this call.
        ASSERT_EQ(alerts->popups.size(), 1u);
        EXPECT_EQ(alerts->popups[0].title, "What's new in v2.1:");
        // Offline, the notes that come with the application.
        EXPECT_EQ(alerts->popups[0].subtitle, notes ? *notes : support::bundledReleaseNotes(LUMITRA_BUILD_RESOURCES).value());
    }
    EXPECT_EQ(source->asked.back(), support::ApplicationSettings::readBundled().storeIdentifier);
}

// ---- FAQ ----

class FaqScreenTest : public OnNavigatorTest {
protected:
    // The list is loaded into the context before any test body opens the screen; a test that needs
    // other contents sets it again.
    void SetUp() override
    {
        OnNavigatorTest::SetUp();
        context.setFaqList(support::FaqList::load());
    }

    // Uses EXPECT because gtest's ASSERT cannot be used in a function that returns a value. A
    // failure therefore comes back as null, and callers assert on the result.
    FaqScreen* openFaq()
    {
        FaqScreen::present(*base);
        EXPECT_EQ(navigator.modals().size(), 1u);
        auto* faq = navigator.modals().empty() ? nullptr
                                               : qobject_cast<FaqScreen*>(navigator.modals().back());
        if (faq)
            settle(faq);
        return faq;
    }

    static std::vector<std::pair<std::string, std::string>> rowsOf(const FaqScreen& faq)
    {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < faq.rowCount(); ++i)
            rows.emplace_back(faq.rowAt(i)->labelTitle()->text().toStdString(),
                              faq.rowAt(i)->labelSubTitle()->text().toStdString());
        return rows;
    }
};

TEST_F(FaqScreenTest, EntriesInOrderTheSameEachTime)
{
    std::vector<std::pair<std::string, std::string>> expected;
    for (const support::FaqEntry& entry : support::faqEntriesOf(context.faqList()))
        expected.emplace_back(entry.title, entry.text);
    // Guards the comparison below: two empty lists would be equal, and the order of a single row
    // would prove nothing.
    ASSERT_GE(expected.size(), 3u);

    // The second round fails if rows are added again or reordered on reopening. Each round closes
    // the screen, since openFaq expects exactly one modal.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        FaqScreen* faq = openFaq();
        ASSERT_NE(faq, nullptr);
        EXPECT_EQ(rowsOf(*faq), expected);
        // Rows grow with their text: the title sits above its answer.
        FaqRow* first = faq->rowAt(0);
        EXPECT_LT(first->labelTitle()->geometry().bottom(), first->labelSubTitle()->geometry().top());
        // heightForWidth gives the height of the wrapped text at the width the label really has,
        // so a row of fixed height fails as soon as an answer wraps onto more lines.
        EXPECT_GE(first->height(),
                  first->labelTitle()->heightForWidth(first->labelTitle()->width()) +
                      first->labelSubTitle()->heightForWidth(first->labelSubTitle()->width()));
        QTest::mouseClick(faq->navigationBar()->rightButton(), Qt::LeftButton);
        EXPECT_TRUE(navigator.modals().empty());
        settle(&navigator);
    }
}

TEST_F(FaqScreenTest, EmptyOrMissingListGivesNoRows)
{
    // The process number in the name keeps test processes running at the same time out of each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("lumitra-faq-screen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Kept as a string of its own, because the text getenv points to may be changed by the setenv
    // that follows.
    const std::string previous = std::getenv("LUMITRA_RESOURCES") ? std::getenv("LUMITRA_RESOURCES") : "";
    ::setenv("LUMITRA_RESOURCES", folder.c_str(), 1);
    // Three ways to have no entries: a valid list with nothing in it, a file that is not JSON, and
    // no file, which the null pointer stands for.
    for (const char* contents : {R"({"results": []})", "not json", static_cast<const char*>(nullptr)}) {
        // Clears what the round before wrote, which the last case relies on. Removing a file that
        // does not exist is no error, so the first round passes too.
        std::filesystem::remove(folder / "Faq.json");
        if (contents)
            std::ofstream(folder / "Faq.json") << contents;
        // Loaded again in each round, after the file is in place, because the list set up by the
        // fixture came from the usual resources.
        context.setFaqList(support::FaqList::load());
        FaqScreen* faq = openFaq();
        ASSERT_NE(faq, nullptr);
        EXPECT_EQ(faq->rowCount(), 0) << (contents ? contents : "missing");
        // Closes the screen so that the next round again finds a single modal.
        faq->buttonTappedDone();
    }
    ::setenv("LUMITRA_RESOURCES", previous.c_str(), 1);
    std::filesystem::remove_all(folder);
}

TEST_F(FaqScreenTest, WeakSignalReadFaqOpensIt)
{
    // The main screen reaches these screens through a bundle of callbacks. All four are checked
    // for being set, but only the FAQ one is called here, and it must open the screen known as
    // faq2.
    MainScreenServices services = makeMainScreenServices(context, *alerts);
    ASSERT_TRUE(services.showFaq);
    ASSERT_TRUE(services.showIntro);
    ASSERT_TRUE(services.showRemoteReleaseNotesView);
    ASSERT_TRUE(services.isReleaseNotesDue);
    services.showFaq(*base);
    ASSERT_EQ(navigator.modals().size(), 1u);
    EXPECT_EQ(navigator.modals()[0]->identifier(), QStringLiteral("faq2"));
}

} // namespace
} // namespace lumitra::app
