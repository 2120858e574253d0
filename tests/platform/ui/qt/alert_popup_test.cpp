/*
 * Drives real Qt pop-ups through the presenter and checks their content, buttons and closing. Each
 * test fills a PopupRequest, shows it over the fixture's window, acts on the returned AlertPopup
 * with clicks, keys or dismiss(), and then waits in the event loop until the presenter lists no
 * open pop-up. The callbacks write to local variables of the test, so a pop-up has to be closed
 * before those variables go out of scope.
 */
#include "platform/ui/qt/QtPalette.h"
#include "testing/qt/QtApplication.h"

#include "platform/ui/AlertHelpers.h"
#include "platform/ui/qt/AlertPopup.h"
#include "platform/ui/qt/AnimationPace.h"
#include "platform/ui/qt/QtAlertPresenter.h"

#include <QLineEdit>
#include <QMessageBox>

namespace lumitra::platform::ui {
namespace {

// Gives each test its own window, colours and presenter. The presenter is declared last and so
// destroyed first, while the window and colours handed to it still exist.
class AlertPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_.resize(375, 667);
        window_.show();
    }

    // Returns the last pop-up in the presenter's list, or null if none is open. Callers assert on
    // the result themselves, since a fatal gtest assertion cannot be used in a function that
    // returns a value.
    AlertPopup* show(PopupRequest request)
    {
        presenter_.showPopup(std::move(request));
        const auto open = presenter_.openPopups();
        return open.empty() ? nullptr : open.back();
    }

    // Runs the event loop until no pop-up is open and returns false if that takes longer than the
    // timeout in milliseconds. A plain sleep would not do, as timers and animations need the loop
    // to make progress.
    bool closed(int timeout = 2000)
    {
        return QTest::qWaitFor([&] { return presenter_.openPopups().empty(); }, timeout);
    }

    QWidget window_;
    ColourSchemeInUse colours_;
    QtAlertPresenter presenter_{colours_, [this] { return &window_; }};
};

TEST_F(AlertPopupTest, WaitingClosesItselfAfterItsDurationThenRunsItsAction)
{
    int dismissed = 0;
    // Starts as true so that the check below fails unless the callback ran and found the pop-up
    // gone from the list.
    bool openWhenDismissed = true;
    qint64 dismissedAfter = -1;
    QElapsedTimer clock;
    PopupRequest request;
    request.kind = PopupKind::Waiting;
    request.title = "Starting ...";
    request.subtitle = "Cover the camera with your fingertip, a light behind it...";
    request.closeButtonTitle = "Done"; // a waiting pop-up has no close button anyway
    request.durationSeconds = 0.3;
    request.onDismiss = [&] {
        ++dismissed;
        dismissedAfter = clock.elapsed();
        openWhenDismissed = !presenter_.openPopups().empty();
    };
    // Started before the pop-up is shown, so the time measured includes the whole 0.3 seconds.
    clock.start();
    AlertPopup* popup = show(std::move(request));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->closeButton(), nullptr);
    // Timed when it happens, so that a loaded machine cannot make it look early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed == 1; }, 3000));
    // The two clocks each round to whole milliseconds.
    EXPECT_GE(dismissedAfter, 298);
    EXPECT_FALSE(openWhenDismissed);
    // Leaves time for a second, unwanted call of the action to show up in the count.
    QTest::qWait(50);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(AlertPopupTest, ClosingAfterTheShowAnimationHasEnded)
{
    // The show animation deletes itself when it ends; closing later must not
    // touch it.
    AnimationPace::of(window_).durationScale = 0.2;
    bool dismissed = false;
    PopupRequest request;
    request.kind = PopupKind::Warning;
    request.title = "INTENDED USE";
    request.subtitle = "Not for medical use.";
    request.closeButtonTitle = "Done";
    request.onDismiss = [&] { dismissed = true; };
    AlertPopup* popup = show(std::move(request));
    ASSERT_NE(popup, nullptr);
    // Lets the shortened show animation finish before the close button is clicked.
    QTest::qWait(400);
    ASSERT_NE(popup->closeButton(), nullptr);
    popup->closeButton()->click();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(dismissed);
}

TEST_F(AlertPopupTest, EditButtonsFollowTheirValidation)
{
    std::string stored;
    int saved = 0;
    PopupRequest request;
    request.kind = PopupKind::Edit;
    request.title = "Your e-mail";
    request.fieldPlaceholder = "name@example.com";
    request.closeButtonTitle = "Cancel";
    // A button takes its title, its action and a validation that decides from the field's text
    // whether it is enabled.
    request.buttons.push_back({"Save", [&] { ++saved; },
                               [](const std::string& text) { return text.find('@') != std::string::npos; }});
    request.onFieldText = [&](const std::string& text) { stored = text; };
    AlertPopup* popup = show(std::move(request));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->textField(), nullptr);
    ASSERT_EQ(popup->buttons().size(), 1u);
    QPushButton* save = popup->buttons()[0];

    // The last step goes from a valid text back to an invalid one, so the button must also become
    // disabled again. It stays that way for the click after the loop.
    const struct {
        const char* text;
        bool enabled;
    } steps[] = {{"", false}, {"anna", false}, {"anna@example.org", true}, {"anna.example.org", false}};
    for (const auto& step : steps) {
        popup->textField()->setText(QString::fromLatin1(step.text));
        EXPECT_EQ(save->isEnabled(), step.enabled) << step.text;
    }
    // The close button has no validation, so cancelling works whatever the field holds.
    EXPECT_TRUE(popup->closeButton()->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(saved, 0); // disabled: nothing happens

    popup->textField()->setText(QStringLiteral("anna@example.org"));
    QTest::mouseClick(save, Qt::LeftButton);
    // Checked without waiting: the action runs during the click itself, not after the pop-up has
    // closed.
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(stored, "anna@example.org");
    EXPECT_TRUE(closed());
}

TEST_F(AlertPopupTest, EditFieldStartsWithItsText)
{
    PopupRequest request;
    request.kind = PopupKind::Edit;
    request.fieldText = "kept@example.org";
    // The action may be left empty. The validation must run on the initial text too, or the
    // button's state would be wrong until the first edit.
    request.buttons.push_back({"Save", {}, [](const std::string& text) { return !text.empty(); }});
    AlertPopup* popup = show(std::move(request));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textField()->text(), QStringLiteral("kept@example.org"));
    EXPECT_TRUE(popup->buttons()[0]->isEnabled());
}

TEST_F(AlertPopupTest, ClickOutsideClosesOnlyWhereTheRequestSaysSo)
{
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "closes on tap outside" : "stays");
        int dismissed = 0;
        PopupRequest request;
        request.kind = PopupKind::Warning;
        request.title = "Got problems?";
        request.closeButtonTitle = "Done";
        request.closeOnTapOutside = closes;
        request.onDismiss = [&] { ++dismissed; };
        AlertPopup* popup = show(std::move(request));
        ASSERT_NE(popup, nullptr);
        // The click is sent to the pop-up itself at the centre of its card, so it is the position,
        // not the widget hit, that must tell inside from outside.
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->card()->geometry().center()); // inside
        QTest::qWait(30);
        EXPECT_EQ(dismissed, 0);
        // A point near the top left corner, outside the card.
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(5, 5));
        if (closes) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return dismissed == 1; }, 2000));
        } else {
            QTest::qWait(50);
            EXPECT_EQ(dismissed, 0);
            // Proves that the pop-up that ignored the outside click can still be closed, and
            // leaves none open for the next round.
            QTest::mouseClick(popup->closeButton(), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return dismissed == 1; }, 2000));
        }
        // The callback holds a reference to this round's dismissed counter, so the pop-up must be
        // gone before the round ends.
        EXPECT_TRUE(closed());
    }
}

TEST_F(AlertPopupTest, ExtraButtonRunsItsActionThenCloses)
{
    std::vector<std::string> order;
    PopupRequest request;
    request.kind = PopupKind::Warning;
    request.closeButtonTitle = "Done";
    // Without a validation the button can be clicked at once.
    request.buttons.push_back({"Read FAQ", [&] { order.push_back("faq"); }, {}});
    request.onDismiss = [&] { order.push_back("dismissed"); };
    AlertPopup* popup = show(std::move(request));
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup->buttons()[0], Qt::LeftButton);
    // Waits for the closing to finish, since the order is complete only once onDismiss has run.
    ASSERT_TRUE(closed());
    EXPECT_EQ(order, (std::vector<std::string>{"faq", "dismissed"}));
}

TEST_F(AlertPopupTest, TypedAlertsShowTheirKindInTheCommonStyle)
{
    const struct {
        const char* type;
        // No value means that no pop-up may appear. Types match by exact case, so "Warning" counts
        // as unknown just like "notice".
        std::optional<PopupKind> kind;
    } cases[] = {{"warning", PopupKind::Warning}, {"info", PopupKind::Info}, {"error", PopupKind::Error},
                 {"Warning", std::nullopt},      {"notice", std::nullopt}};
    for (const auto& c : cases) {
        showAlertWithTitle("", "Only the text", c.type, &presenter_);
        const auto open = presenter_.openPopups();
        if (!c.kind) {
            EXPECT_TRUE(open.empty()) << c.type;
            continue;
        }
        ASSERT_EQ(open.size(), 1u) << c.type;
        AlertPopup* popup = open[0];
        EXPECT_EQ(popup->kind(), *c.kind);
        EXPECT_EQ(popup->customColor(), qColour(colours_.palette().brand));
        // isVisibleTo asks whether the label itself is hidden, whatever the state of the windows
        // above it.
        EXPECT_FALSE(popup->titleLabel()->isVisibleTo(popup)); // empty title: only the text
        EXPECT_EQ(popup->subtitleLabel()->text(), QStringLiteral("Only the text"));
        EXPECT_EQ(popup->closeButton()->text(), QStringLiteral("Done"));
        // Each round must end with no pop-up open, because the next one expects to find exactly
        // one or none.
        popup->dismiss();
        ASSERT_TRUE(closed());
    }
}

// A plain alert looks like every other pop-up: styled, over the window,
// with one OK button that Escape presses too.
TEST_F(AlertPopupTest, ALongAddressIsOfferedToCopyInsideTheCard)
{
    const std::string address = "https://lumitra.app/a/very/long/path/that/would/run/out/of/any/dialog?with=a&query=too";
    PopupRequest request;
    request.kind = PopupKind::Info;
    request.title = "Could not open the page";
    request.subtitle = "Copy the address to open it yourself:";
    request.copyableText = address;
    request.closeButtonTitle = "Done";
    request.buttons.push_back({"Copy address", [] {}, {}});
    AlertPopup* popup = show(std::move(request));
    ASSERT_NE(popup, nullptr);
    QLineEdit* field = popup->copyableField();
    ASSERT_NE(field, nullptr);
    // The field keeps the whole address even where it is too long to be seen at once.
    EXPECT_EQ(field->text().toStdString(), address);
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_LE(field->geometry().right(), popup->card()->width()) << "inside the card";
    EXPECT_FALSE(popup->subtitleLabel()->text().contains(QStringLiteral("https://"))) << "not in the wrapping text";
    // One coloured button: the action; closing is the quiet one.
    ASSERT_EQ(popup->buttons().size(), 1u);
    EXPECT_NE(popup->closeButton()->styleSheet(), popup->buttons()[0]->styleSheet());
    popup->dismiss();
    ASSERT_TRUE(closed());

    // Without copyableText the pop-up has no copy field, so callers must expect null from
    // copyableField().
    PopupRequest plain;
    plain.title = "Saved";
    plain.closeButtonTitle = "OK";
    AlertPopup* alone = show(std::move(plain));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->copyableField(), nullptr);
    alone->dismiss();
    ASSERT_TRUE(closed());
}

TEST_F(AlertPopupTest, OkAlertIsAStyledPopupWithOneOkButton)
{
    showOkAlert("The message", "The title", &presenter_);
    AlertPopup* box = presenter_.openOkAlert();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->titleLabel()->text(), QStringLiteral("The title"));
    EXPECT_EQ(box->subtitleLabel()->text(), QStringLiteral("The message"));
    ASSERT_NE(box->closeButton(), nullptr);
    EXPECT_EQ(box->closeButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box->buttons().empty());
    // The parent comes from the function given to the presenter, which here returns the fixture's
    // window.
    EXPECT_EQ(box->parentWidget(), &window_);
    QTest::keyClick(box, Qt::Key_Escape);
    // openOkAlert() must return null again once the alert has closed, and closing may need a few
    // turns of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return presenter_.openOkAlert() == nullptr; }, 2000));
}

} // namespace
} // namespace lumitra::platform::ui
