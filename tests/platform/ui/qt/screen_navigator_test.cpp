/*
 * Runs a ScreenNavigator over a small layout and checks which lifecycle calls its screens receive,
 * and in what order. The navigator gets its screens from makeScreen, and each one writes its calls
 * to a journal shared by the whole process. A test shows the navigator, clears the journal where
 * the opening calls would be in the way, triggers a transition or a way back, and compares the
 * journal or the stacks. Short waits let calls that come through the event loop arrive first.
 */
#include "testing/qt/QtApplication.h"

#include "platform/ui/qt/ScreenController.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "testing/LogCapture.h"

#include <QKeyEvent>

#include <string>
#include <vector>

namespace lumitra::platform::ui {
namespace {

using testing::LogCapture;

// A function-local static, so the screens can reach it without being handed a pointer. It outlives
// each test, which is why SetUp() empties it.
std::vector<std::string>& journal()
{
    static std::vector<std::string> lines;
    return lines;
}

// Writes every lifecycle call to the journal as "name call".
class JournalScreen final : public ScreenController {
public:
    explicit JournalScreen(const QString& name) : ScreenController(name) {}
    void build() override { note("built"); }
    void aboutToShow(bool) override { note("aboutToShow"); }
    void shown(bool) override { note("shown"); }
    void aboutToHide(bool) override { note("aboutToHide"); }
    void hidden(bool) override { note("hidden"); }
    // Counted and not journalled, since the number of layout passes may vary and would upset the
    // exact comparisons.
    void childrenPlaced() override { ++layouts; }
    void prepareTransition(const QString& identifier, ScreenController* destination) override
    {
        note("prepareTransition " + identifier.toStdString() + " -> " + destination->identifier().toStdString());
    }
    int layouts = 0;

private:
    void note(const std::string& call) { journal().push_back(identifier().toStdString() + " " + call); }
};

class ScreenNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal().clear();
    }

    // The screens of the test layout; "notBuiltYet" has none.
    static ScreenController* makeScreen(const QString& identifier)
    {
        for (const char* name : {"first", "second", "sheet"})
            if (identifier == QLatin1String(name))
                return new JournalScreen(identifier);
        // Null tells the navigator that there is no such screen; it has to log that and carry on.
        return nullptr;
    }

    static ScreenLayout layout()
    {
        ScreenLayout layout;
        layout.name = QStringLiteral("Test");
        layout.initialScreen = QStringLiteral("first");
        // Maps each transition's name to its target screen and the way it is presented. The target
        // of "later" is one that makeScreen refuses.
        layout.transitions = {{QStringLiteral("next"), {QStringLiteral("second"), Presentation::Push}},
                              {QStringLiteral("sheet"), {QStringLiteral("sheet"), Presentation::Modal}},
                              {QStringLiteral("later"), {QStringLiteral("notBuiltYet"), Presentation::Push}}};
        return layout;
    }

    void showNavigator()
    {
        navigator_.resize(375, 667);
        navigator_.showInitialScreen();
        navigator_.show();
        QTest::qWait(10);
    }

    // Constructed before SetUp() clears the journal. The first test still expects "first built"
    // afterwards, so screens must not be built before showInitialScreen().
    ScreenNavigator navigator_{layout(), makeScreen};
};

TEST_F(ScreenNavigatorTest, ShowingTheFirstScreenLoadsThenAppears)
{
    showNavigator();
    EXPECT_EQ(journal(), (std::vector<std::string>{"first built", "first aboutToShow", "first shown"}));
    // The cast holds because makeScreen creates nothing but JournalScreen objects.
    EXPECT_GT(static_cast<JournalScreen*>(navigator_.topScreen())->layouts, 0);
}

TEST_F(ScreenNavigatorTest, PushAndPopCallTheLifecycleInThePhonesOrder)
{
    showNavigator();
    journal().clear();
    navigator_.topScreen()->runTransition(QStringLiteral("next"));
    QTest::qWait(10);
    // The new screen is built before prepareTransition, so the old one can hand data to a finished
    // destination. Both aboutTo calls come before hidden and shown, and the screen that leaves is
    // told first each time.
    EXPECT_EQ(journal(), (std::vector<std::string>{"second built", "first prepareTransition next -> second",
                                                   "first aboutToHide", "second aboutToShow",
                                                   "first hidden", "second shown"}));
    EXPECT_EQ(navigator_.stack().size(), 2u);
    EXPECT_TRUE(navigator_.topScreen()->isVisible());

    journal().clear();
    QTest::keyClick(&navigator_, Qt::Key_Escape); // back
    QTest::qWait(10);
    // Going back neither builds nor prepares anything: the first screen stayed on the stack and is
    // shown again.
    EXPECT_EQ(journal(), (std::vector<std::string>{"second aboutToHide", "first aboutToShow",
                                                   "second hidden", "first shown"}));
    EXPECT_EQ(navigator_.stack().size(), 1u);
}

TEST_F(ScreenNavigatorTest, MouseBackThatDoesNotPopKeepsThePushedScreenButEscapeStillCloses)
{
    showNavigator();
    navigator_.topScreen()->runTransition(QStringLiteral("next"));
    // Turns off popping for the mouse's back button alone; Escape must keep working, as the drop
    // from 2 screens to 1 shows.
    navigator_.setMouseBackPops(false);
    QTest::mouseClick(&navigator_, Qt::BackButton);
    EXPECT_EQ(navigator_.stack().size(), 2u);
    QTest::keyClick(&navigator_, Qt::Key_Escape);
    EXPECT_EQ(navigator_.stack().size(), 1u);
}

TEST_F(ScreenNavigatorTest, ModalScreenCoversTheStackUntilDismissed)
{
    showNavigator();
    ScreenController* first = navigator_.topScreen();
    first->runTransition(QStringLiteral("sheet"));
    QTest::qWait(10);
    // Modal screens are kept in a list apart from the stack, and topScreen() prefers the one in
    // front there.
    ASSERT_EQ(navigator_.modals().size(), 1u);
    EXPECT_EQ(navigator_.topScreen()->identifier(), QStringLiteral("sheet"));
    EXPECT_EQ(navigator_.topScreen()->geometry(), navigator_.rect());
    // The covered screen is really hidden, not merely painted over, so it gets its aboutToShow and
    // shown again after the dismissal.
    EXPECT_FALSE(first->isVisible());
    journal().clear();
    navigator_.dismiss();
    QTest::qWait(10);
    EXPECT_EQ(journal(), (std::vector<std::string>{"sheet aboutToHide", "first aboutToShow",
                                                   "sheet hidden", "first shown"}));
    EXPECT_TRUE(first->isVisible());
}

TEST_F(ScreenNavigatorTest, EscapeClosesTheModalScreenInFrontEvenWhenMouseBackDoesNotPop)
{
    showNavigator();
    navigator_.setMouseBackPops(false);
    navigator_.topScreen()->runTransition(QStringLiteral("sheet"));
    QTest::qWait(10);
    ASSERT_EQ(navigator_.modals().size(), 1u);
    QTest::keyClick(&navigator_, Qt::Key_Escape);
    QTest::qWait(10);
    EXPECT_TRUE(navigator_.modals().empty());
    // Escape closes just the modal screen; the stack beneath keeps its one entry.
    EXPECT_EQ(navigator_.stack().size(), 1u);
}

TEST_F(ScreenNavigatorTest, MissingTransitionsAndScreensLogAndDoNothing)
{
    showNavigator();
    journal().clear();
    LogCapture log;
    ScreenController* first = navigator_.topScreen();
    // Two different failures: "nowhere" is not in the layout at all, while "later" is, but its
    // screen cannot be made.
    first->runTransition(QStringLiteral("nowhere"));
    first->runTransition(QStringLiteral("later"));
    EXPECT_EQ(navigator_.instantiate(QStringLiteral("notInTheRegistry")), nullptr);
    EXPECT_EQ(log->count("Test: no transition named \"nowhere\""), 1u);
    EXPECT_EQ(log->count("Test: no screen named \"notBuiltYet\""), 1u);
    EXPECT_EQ(log->count("Test: no screen named \"notInTheRegistry\""), 1u);
    // The target has to be found before anyone is told, so a failed transition must not even reach
    // prepareTransition or aboutToHide.
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(navigator_.topScreen(), first);
}

} // namespace
} // namespace lumitra::platform::ui
