/*
 * Exercises the options screen in two settings: alone, with its alerts, mails and opened addresses
 * recorded by the fixture, and on a navigator that uses the application's layout. The first
 * setting covers what the screen does itself, such as the e-mail dialog, the feedback and
 * invitation mails and the diagnostics switch. The second shows which rows lead elsewhere, and
 * whether the layout or the screen takes them there. Rows are addressed by section and row index,
 * so reordering the screen's table breaks these tests.
 */
#include "testing/qt/QtTestSupport.h"

#include "app/support/AboutScreen.h"
#include "app/support/DocumentScreen.h"
#include "app/support/HealthHowtoScreen.h"
#include "app/shared/MainLayout.h"
#include "lifecycle/AppContext.h"
#include "app/shared/ScreenRegistry.h"
#include "app/support/OptionsScreen.h"
#include "tuning/DeviceModel.h"
#include "platform/ui/qt/AlertPopup.h"
#include "platform/ui/qt/QtAlertPresenter.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "support/ApplicationSettings.h"
#include "testing/qt/InfoScreenFixture.h"
#include "testing/LogCapture.h"
#include "testing/PythonMimeParser.h"
#include "support/StoreAddresses.h"
#include "support/UserEmail.h"
#include "testing/FileChooserStandIn.h"
#include "app/shared/MailFallback.h"

#include <fstream>
#include <iterator>
#include "support/DiagnosticsOption.h"
#include "app/shared/ToggleSwitch.h"

#include <QLineEdit>

namespace lumitra::app {
namespace {

using testing::LogCapture;

// Holds a screen that is built but not shown. That is enough for label texts, recorded popups and
// mails; the test that needs keyboard focus shows it itself.
class OptionsScreenTest : public testing::InfoScreenTest {
protected:
    void SetUp() override
    {
        InfoScreenTest::SetUp();
        screen.resize(375, 667);
        screen.buildIfNeeded();
    }

    // Opens the e-mail dialog and returns what it asks the presenter to show.
    platform::ui::PopupRequest openDialog()
    {
        // Cleared first, so that the popup returned is the one this call opened, also when a test
        // opens the dialog several times.
        alerts->popups.clear();
        screen.askForEmail();
        // An ASSERT can't be used in a function that returns a value, so a missing popup is
        // reported here and the next line returns an empty request instead of reading the back of
        // an empty list.
        EXPECT_EQ(alerts->popups.size(), 1u);
        return alerts->popups.empty() ? platform::ui::PopupRequest{} : alerts->popups.back();
    }

    // Keeps the order of the request, so comparisons also pin that Remove comes before Save.
    static std::vector<std::string> buttonTitles(const platform::ui::PopupRequest& request)
    {
        std::vector<std::string> titles;
        for (const auto& button : request.buttons)
            titles.push_back(button.title);
        return titles;
    }

    // As a member of the derived fixture it is destroyed before the context that it refers to in
    // the base.
    OptionsScreen screen{context};
};

TEST_F(OptionsScreenTest, EditButtonSitsOnTheEmailRow)
{
    QPushButton* edit = screen.emailEditButton();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("EDIT"));
    EXPECT_TRUE(screen.emailRow()->isAncestorOf(edit));
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_EQ(alerts->popups.size(), 1u);
    EXPECT_EQ(alerts->popups[0].title, "Email");
}

TEST_F(OptionsScreenTest, DialogWithoutAndWithAStoredAddress)
{
    // With nothing stored the field is empty and there is nothing to remove, so Save is the only
    // button; once an address is stored the dialog starts from it and gains Remove.
    platform::ui::PopupRequest fresh = openDialog();
    EXPECT_EQ(fresh.kind, platform::ui::PopupKind::Edit);
    EXPECT_EQ(fresh.title, "Email");
    EXPECT_EQ(fresh.subtitle,
              "By supplying us with your email address, we will be better equipped to provide you with proper support");
    EXPECT_EQ(fresh.closeButtonTitle, "Cancel");
    EXPECT_EQ(fresh.fieldPlaceholder, "Enter your email");
    EXPECT_EQ(fresh.fieldText, "");
    EXPECT_TRUE(fresh.closeOnTapOutside);
    EXPECT_EQ(fresh.durationSeconds, 0.0);
    EXPECT_EQ(buttonTitles(fresh), std::vector<std::string>{"Save"});

    support::UserEmail::set(context.defaults(), "anna@example.org");
    platform::ui::PopupRequest stored = openDialog();
    EXPECT_EQ(stored.fieldText, "anna@example.org");
    EXPECT_EQ(buttonTitles(stored), (std::vector<std::string>{"Remove", "Save"}));
}

TEST_F(OptionsScreenTest, SaveKeepsTheAddressTrimmedWithItsCapitals)
{
    // Spaces and tabs are cut at both ends, while the capitals stay as typed, in the stored
    // address as well as in the row's subtitle.
    ASSERT_TRUE(tap(openDialog(), "Save", " \tAnna.Berg@Example.ORG  "));
    EXPECT_EQ(support::UserEmail::get(context.defaults()), std::optional<std::string>("Anna.Berg@Example.ORG"));
    EXPECT_EQ(screen.labelEmailTitle()->text(), QStringLiteral("Change your email"));
    EXPECT_EQ(screen.labelEmailSubTitle()->text(), QStringLiteral("Anna.Berg@Example.ORG"));
    EXPECT_TRUE(alerts->okAlerts.empty());
}

TEST_F(OptionsScreenTest, SaveChecksTheAddress)
{
    // The ending decides the first three rows: one letter (c) and six (museum) are refused, while
    // four (info) pass, as do three (org) further on. The others fail for an inner space, a
    // missing @, empty text and a line break with more text behind it.
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"anna@example.c", false},     {"anna@example.info", true},    {"anna@example.museum", false},
        {"anna berg@example.org", false}, {"anna.example.org", false}, {"anna@example.org", true},
        {"", false},                   {"anna@example.org\nBcc: x@y.org", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Forgetting the address first makes the check of has() below speak for this case and not
        // for an accepted one before it.
        support::UserEmail::remove(context.defaults());
        alerts->okAlerts.clear();
        // The result of the tap has to match the verdict on the address, which is how a refusal
        // can keep the dialog open.
        EXPECT_EQ(tap(openDialog(), "Save", c.typed), c.accepted);
        EXPECT_EQ(support::UserEmail::has(context.defaults()), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(alerts->okAlerts.empty());
        } else {
            ASSERT_EQ(alerts->okAlerts.size(), 1u);
            EXPECT_EQ(alerts->okAlerts[0].title, "Whoops!");
            EXPECT_EQ(alerts->okAlerts[0].message, "You entered a nonvalid email");
        }
    }
}

TEST_F(OptionsScreenTest, RemoveForgetsTheAddress)
{
    support::UserEmail::set(context.defaults(), "anna@example.org");
    // Removing puts the row back to its wording for no address and confirms with an alert, whereas
    // a successful save shows none.
    ASSERT_TRUE(tap(openDialog(), "Remove", "anna@example.org"));
    EXPECT_FALSE(support::UserEmail::has(context.defaults()));
    EXPECT_EQ(screen.labelEmailTitle()->text(), QStringLiteral("Please provide us your email"));
    EXPECT_EQ(screen.labelEmailSubTitle()->text(), QStringLiteral("For better support"));
    ASSERT_EQ(alerts->okAlerts.size(), 1u);
    EXPECT_EQ(alerts->okAlerts[0].title, "Removed!");
    EXPECT_EQ(alerts->okAlerts[0].message, "Your email has been removed from our system");
}

// The dialog as the user sees it: a refused address keeps it open with the
// focus back in the field.
class PopupsOnScreen final : public platform::ui::AlertPresenter {
public:
    // The window is captured as a plain pointer, so it has to live as long as the presenter may
    // show popups.
    explicit PopupsOnScreen(QWidget* window) : qt(colours, [window] { return window; }) {}
    // Recorded instead of shown, so the refusal doesn't put a second popup over the dialog whose
    // focus is being checked.
    void showOkAlert(const std::string& message, const std::string& title) override { ok.push_back({message, title}); }
    void showPopup(platform::ui::PopupRequest request) override { qt.showPopup(std::move(request)); }
    // Declared before qt because members are initialised in that order and qt's constructor is
    // handed this object.
    platform::ui::ColourSchemeInUse colours;
    platform::ui::QtAlertPresenter qt;
    std::vector<testing::RecordingAlertPresenter::OkAlert> ok;
};

TEST_F(OptionsScreenTest, RefusedAddressKeepsTheDialogOpen)
{
    // Focus and clicks on the real popup need a visible window, so this test shows the screen.
    screen.show();
    auto presenter = std::make_shared<PopupsOnScreen>(&screen);
    // Takes the place of the fixture's recording presenter, so this test looks at presenter->ok
    // and the open popups, not at alerts.
    context.setAlertPresenter(presenter);
    screen.askForEmail();
    testing::settle(&screen);
    ASSERT_EQ(presenter->qt.openPopups().size(), 1u);
    platform::ui::AlertPopup* popup = presenter->qt.openPopups()[0];
    ASSERT_NE(popup->textField(), nullptr);
    ASSERT_EQ(popup->buttons().size(), 1u);
    QPushButton* save = popup->buttons()[0];
    EXPECT_TRUE(save->isEnabled());

    // No dot follows the @, so the address is refused.
    popup->textField()->setText(QStringLiteral("anna@example"));
    // Moves the focus off the text field first; otherwise the check below would pass even if the
    // refusal never gave the focus back.
    save->setFocus();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(presenter->ok.size(), 1u);
    EXPECT_EQ(presenter->ok[0].title, "Whoops!");
    EXPECT_FALSE(popup->isDismissing());
    EXPECT_EQ(screen.window()->focusWidget(), popup->textField());
    EXPECT_FALSE(support::UserEmail::has(context.defaults()));

    popup->textField()->setText(QStringLiteral("anna@example.org"));
    QTest::mouseClick(save, Qt::LeftButton);
    // Asked before the events are settled, while the popup is still on its way out and its pointer
    // can be used.
    EXPECT_TRUE(popup->isDismissing());
    EXPECT_EQ(support::UserEmail::get(context.defaults()), std::optional<std::string>("anna@example.org"));
    testing::settle(&screen);
}

TEST_F(OptionsScreenTest, FeedbackMailNamesTheModelOrSimulator)
{
    // A known machine identifier becomes its model name, iPhone9,1 giving iPhone 7; a bare
    // processor name and a computer's own name both end up as Simulator.
    const struct {
        const char* machine;
        const char* model;
    } cases[] = {{"iPhone9,1", "iPhone 7"}, {"x86_64", "Simulator"}, {"Lenovo ThinkPad", "Simulator"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        composer->mails.clear();
        // Set after the screen was built, so the model has to be looked up when the mail is
        // composed.
        context.setMachineIdentifier(std::string(c.machine));
        screen.selectRow(0, 0);
        ASSERT_EQ(composer->mails.size(), 1u);
        const platform::mail::MailMessage& mail = composer->mails[0];
        EXPECT_EQ(mail.subject, "Lumitra Support");
        EXPECT_FALSE(mail.bodyIsHTML);
        EXPECT_EQ(mail.toRecipients, std::vector<std::string>{support::ApplicationSettings::readBundled().supportAddress});
        // A reverse search limited to position 0 is a test for the beginning of the text: the room
        // for typing and the marker line must come first.
        EXPECT_EQ(mail.body.rfind("\n\n\n## Please type your feedback above this line ##\n", 0), 0u);
        // Takes what follows the last line break, so the model must be the final line with no line
        // break after it.
        const std::string last = mail.body.substr(mail.body.rfind('\n') + 1);
        EXPECT_EQ(last, std::string("Model: ") + c.model);
        // The version is a macro that expands to a string literal, so it joins its neighbours at
        // compile time.
        EXPECT_NE(mail.body.find("\nApp: Lumitra " LUMITRA_VERSION " ("), std::string::npos);
        EXPECT_NE(mail.body.find("\nSystem Version: " + QSysInfo::prettyProductName().toStdString() + "\n"),
                  std::string::npos);

        // Sends the message through an independent parser, so the recipient and body are checked
        // as another mail program would read them, not just as the fields that were filled in.
        const auto parsed = testing::parseMailWithPython(mail);
        EXPECT_EQ(parsed["to"], support::ApplicationSettings::readBundled().supportAddress);
        EXPECT_EQ(parsed["parts"][0]["content_type"], "text/plain");
        EXPECT_EQ(testing::firstPartText(parsed), mail.body);
    }
}

TEST_F(OptionsScreenTest, InvitationMailLinksTheStore)
{
    screen.selectRow(1, 4);
    ASSERT_EQ(composer->mails.size(), 1u);
    const platform::mail::MailMessage& mail = composer->mails[0];
    EXPECT_TRUE(mail.bodyIsHTML);
    // The user chooses whom to invite, so no recipient is filled in, unlike the feedback mail.
    EXPECT_TRUE(mail.toRecipients.empty());
    const auto parsed = testing::parseMailWithPython(mail);
    EXPECT_EQ(parsed["subject"], "Check out Kestrel Lumitra app");
    EXPECT_EQ(parsed["parts"][0]["content_type"], "text/html");
    // The address has a plain & between its parameters, while the HTML body has to write it as
    // &amp; inside the link; the two checks below cover one form each.
    const std::string link = support::storeLinkAddress(support::ApplicationSettings::readBundled());
    EXPECT_NE(testing::firstPartText(parsed).find("?ls=1&amp;mt=8\">the Lumitra download page</a>"), std::string::npos);
    EXPECT_NE(link.find("/us/app/lumitra/id" + support::ApplicationSettings::readBundled().storeIdentifier + "?ls=1&mt=8"),
              std::string::npos);
}

TEST_F(OptionsScreenTest, WithoutAComposerThatCanSendTheMessageCanBeSaved)
{
    auto files = std::make_shared<testing::FileChooserStandIn>();
    context.setFileChooser(files);
    // The first pass has no composer at all, the second one that reports it can't send. Both must
    // lead to the same offer to save.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "cannot send" : "no composer");
        alerts->popups.clear();
        composer->mails.clear();
        composer->canSend = false;
        context.setMailComposer(installed ? composer : nullptr);
        // Feedback comes first and the invitation second, so each pass leaves two popups, with the
        // feedback one at index 0.
        for (const auto& [section, row] : {std::pair{0, 0}, std::pair{1, 4}})
            screen.selectRow(section, row);
        EXPECT_TRUE(composer->mails.empty());
        ASSERT_EQ(alerts->popups.size(), 2u);
        for (const platform::ui::PopupRequest& popup : alerts->popups) {
            EXPECT_EQ(popup.kind, platform::ui::PopupKind::Warning);
            EXPECT_EQ(popup.subtitle, MailFallback::kNoMailProgram);
            ASSERT_EQ(popup.buttons.size(), 1u);
            EXPECT_EQ(popup.buttons[0].title, "Save as a file\u2026");
        }
    }
    // Saving writes the whole message, as a mail program reads it.
    const auto file = context.dataDirectory() / "feedback.eml";
    files->answer = file.string();
    // The popups of the second pass are still in the list, so this saves its feedback message, the
    // one addressed to support.
    alerts->popups[0].buttons[0].action();
    ASSERT_EQ(files->asked.size(), 1u);
    EXPECT_TRUE(files->asked[0].suggestedName.ends_with(".eml"));
    // Binary mode keeps the line endings exactly as they were written.
    std::ifstream saved(file, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Subject: "), std::string::npos) << text;
    EXPECT_NE(text.find("support@lumitra.app"), std::string::npos) << text;
    ASSERT_FALSE(alerts->okAlerts.empty());
    EXPECT_EQ(alerts->okAlerts.back().title, "Saved");
}

TEST_F(OptionsScreenTest, MailResultsAreLogged)
{
    LogCapture log(platform::foundation::LogLevel::Debug);
    // One mail is enough: its completion is called once for each result below.
    screen.feedback();
    ASSERT_EQ(composer->completions.size(), 1u);
    const struct {
        platform::mail::MailComposeResult result;
        const char* error;
        const char* line;
    } cases[] = {{platform::mail::MailComposeResult::Cancelled, "", "Mail cancelled"},
                 {platform::mail::MailComposeResult::Saved, "", "Mail saved"},
                 {platform::mail::MailComposeResult::Sent, "", "Mail sent"},
                 {platform::mail::MailComposeResult::Failed, "The mail server refused the message.",
                  "Mail sent failure: The mail server refused the message."}};
    for (const auto& c : cases) {
        // The log isn't cleared between the cases, but their lines differ, so a count of 1 still
        // shows that each result was logged exactly once.
        composer->completions[0](c.result, c.error);
        EXPECT_EQ(log->count(c.line), 1u) << c.line;
    }
}

TEST_F(OptionsScreenTest, RatingAndSocialRowsOpenTheirAddresses)
{
    // Row 3 opens the review page and row 6 the social page; the order of the two taps is the
    // order in the opener's list.
    screen.selectRow(1, 3);
    screen.selectRow(1, 6);
    ASSERT_EQ(opener->opened.size(), 2u);
    EXPECT_EQ(opener->opened[0], support::ApplicationSettings::readBundled().reviewPageAddress);
    EXPECT_EQ(opener->opened[0].find("MZStore"), std::string::npos) << "no phone store page";
    EXPECT_EQ(opener->opened[1], support::ApplicationSettings::readBundled().socialPageAddress);
}

// The options screen on a navigator of the application's layout.
class OptionsOnLayoutTest : public testing::InfoScreenTest {
protected:
    // Gets to the options screen by running the layout's transition from a start screen, as
    // opposed to constructing it, so the layout and the screen factory are tested too.
    void SetUp() override
    {
        InfoScreenTest::SetUp();
        navigator.resize(375, 667);
        auto* start = new platform::ui::ScreenController(QStringLiteral("start"));
        navigator.push(start, false);
        navigator.show();
        navigator.runTransition(QStringLiteral("settings"), start);
        // The cast gives null if the transition ended on another kind of screen, which is why the
        // tests here begin by asserting that options is set.
        options = qobject_cast<OptionsScreen*>(navigator.topScreen());
    }

    platform::ui::ScreenNavigator navigator{MainLayout::layout(), applicationScreens().factoryFor(context)};
    OptionsScreen* options = nullptr;
};

TEST_F(OptionsOnLayoutTest, SwipeTransitionOpensIt)
{
    ASSERT_NE(options, nullptr);
    // The start screen and the options screen; closing the latter leaves just the first.
    EXPECT_EQ(navigator.stack().size(), 2u);
    options->buttonCloseTap();
    EXPECT_EQ(navigator.stack().size(), 1u);
}

TEST_F(OptionsOnLayoutTest, RowsWithoutAControllerActionDoNothingThere)
{
    ASSERT_NE(options, nullptr);
    // selectRow runs the screen's own handling alone. Four of these rows do lead to a page when
    // they are clicked, as the next test shows, so handling them here as well would act twice.
    for (const auto& [section, row] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 0}, std::pair{2, 1},
                                       std::pair{2, 2}}) {
        // The leading colons are needed: inside this namespace, plain testing means the project's
        // own test helpers, not GoogleTest.
        SCOPED_TRACE(::testing::Message() << section << "," << row);
        options->selectRow(section, row);
        EXPECT_TRUE(alerts->popups.empty());
        EXPECT_TRUE(alerts->okAlerts.empty());
        EXPECT_TRUE(composer->mails.empty());
        EXPECT_TRUE(opener->opened.empty());
        EXPECT_EQ(navigator.topScreen(), options);
        EXPECT_TRUE(navigator.modals().empty());
    }
}

TEST_F(OptionsOnLayoutTest, LayoutLeadsFromRowsToTheInformationPages)
{
    ASSERT_NE(options, nullptr);
    const struct {
        int section, row;
        const char* screen;
    } cases[] = {{1, 1, "DocumentViewController:howItWorks"}, {1, 2, "HKHowtoViewController"},
                 {2, 1, "DocumentViewController:terms"},      {2, 2, "AboutViewController"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // A real click on the row's widget, because the layout's transitions hang on the widget
        // and selectRow doesn't set them off.
        QTest::mouseClick(options->rowWidget(c.section, c.row), Qt::LeftButton);
        ASSERT_NE(navigator.topScreen(), options);
        EXPECT_EQ(navigator.topScreen()->identifier(), QString::fromLatin1(c.screen));
        // Goes back to the options screen, so the next row is clicked from the same place.
        navigator.pop(false);
        EXPECT_EQ(navigator.topScreen(), options);
    }
}

TEST_F(OptionsOnLayoutTest, IntroductionAndFaqRowsPresentTheirScreens)
{
    ASSERT_NE(options, nullptr);
    const struct {
        int section, row;
        const char* screen;
    } cases[] = {{1, 0, "intro"}, {1, 5, "faq2"}};
    // These screens are presented as modals and not pushed, so they are looked for in modals() and
    // dismissed before the next row; otherwise the count would be 2.
    for (const auto& c : cases) {
        options->selectRow(c.section, c.row);
        ASSERT_EQ(navigator.modals().size(), 1u) << c.screen;
        EXPECT_EQ(navigator.modals()[0]->identifier(), QString::fromLatin1(c.screen));
        navigator.dismiss(false);
    }
    // The news row shows an alert popup instead of a screen, so nothing has to be dismissed.
    options->selectRow(0, 1);
    ASSERT_EQ(alerts->popups.size(), 1u);
    EXPECT_EQ(alerts->popups[0].title, "What's new in v" LUMITRA_VERSION ":");
}

// The diagnostic line is off until the user turns it on here.
TEST_F(OptionsScreenTest, DiagnosticsOptionIsOffUntilTurnedOn)
{
    // Found by its object name, so renaming the switch in the screen makes this null.
    auto* toggle = screen.findChild<ToggleSwitch*>(QStringLiteral("diagnosticsSwitch"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(context.diagnostics().shown());
    // The switch and the context's option have to change together, whichever way the change comes:
    // the switch turns both on, and the row turns both off again.
    toggle->click();
    EXPECT_TRUE(context.diagnostics().shown());
    screen.tapRow(3, 0); // the whole row toggles too
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(context.diagnostics().shown());
}

} // namespace
} // namespace lumitra::app
