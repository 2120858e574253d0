/*
 * Checks the texts and options of the pop-ups and alerts around a measurement: the countdown, a
 * refused start, an end without a result, a record that could not be stored and a camera that did
 * not start. The functions under test turn a reason into a request or a title, so most tests walk
 * a table of reasons and compare the returned value without showing anything. Callbacks in a
 * request are called by hand with a counter behind them, which proves that they were passed
 * through. Only the storage problems go through a presenter, a recording one.
 */
#include "app/measurement/MeasurementPopups.h"
#include "testing/RecordingAlertPresenter.h"

#include <gtest/gtest.h>

#include <string>

namespace lumitra::app {
namespace {

using measurement::measurement_event::MeasurementEnded;

// Builds an end event with only the parts a case cares about. The defaults stand for nothing
// missing and a pulse check still collecting, so a case such as `Finished` needs no more than its
// reason.
MeasurementEnded endedBy(measurement::MeasurementEnd reason, bool missingHeartrate = false, bool missingSpo2 = false,
                         processing::PulseCheck check = processing::PulseCheck::Collecting)
{
    MeasurementEnded ended;
    ended.reason = reason;
    ended.missingHeartrate = missingHeartrate;
    ended.missingSpo2 = missingSpo2;
    ended.check = check;
    return ended;
}

TEST(MeasurementPopupsTest, TheCountdownWaitsItsSecondsWithoutAWayToCloseIt)
{
    int dismissed = 0;
    const platform::ui::PopupRequest waiting = countdownPopup(2.0, [&] { ++dismissed; });
    EXPECT_EQ(waiting.kind, platform::ui::PopupKind::Waiting);
    EXPECT_EQ(waiting.title, "Starting ...");
    EXPECT_EQ(waiting.subtitle, "Cover the camera with your fingertip, a light behind it...");
    EXPECT_DOUBLE_EQ(waiting.durationSeconds, 2.0);
    EXPECT_TRUE(waiting.closeButtonTitle.empty());
    EXPECT_FALSE(waiting.closeOnTapOutside);
    // Calls the callback as a presenter would when the countdown is over; the count of 1 shows
    // that the request carries the caller's function.
    waiting.onDismiss();
    EXPECT_EQ(dismissed, 1);
}

// The same settings problem is passed with every reason, but only `UnusableSettings` is expected
// to quote it. The other two are checked for their own words.
TEST(MeasurementPopupsTest, RefusedStartsSayWhy)
{
    struct Case {
        measurement::StartRefusal reason;
        platform::ui::PopupKind kind;
        const char* title;
        const char* says;
    };
    for (const auto& c : {Case{measurement::StartRefusal::UnusableSettings, platform::ui::PopupKind::Error, "Measurements cannot start",
                               "Spo2Settings.json: line 2, column 29"},
                          Case{measurement::StartRefusal::NothingSelected, platform::ui::PopupKind::Warning, "Nothing to run", "Enable at least one"},
                          Case{measurement::StartRefusal::NoCameraAccess, platform::ui::PopupKind::Warning, "No Camera Access", "privacy settings"}}) {
        const platform::ui::PopupRequest popup = startRefusedPopup(c.reason, "/tmp/t/Spo2Settings.json: line 2, column 29: syntax error");
        EXPECT_EQ(popup.kind, c.kind) << c.title;
        EXPECT_EQ(popup.title, c.title);
        EXPECT_NE(popup.subtitle.find(c.says), std::string::npos) << popup.subtitle;
        EXPECT_EQ(popup.closeButtonTitle, "Done");
    }
}

// Only the ends without a result have a word to say; the weak signal and
// the missing pulse point to the FAQ.
TEST(MeasurementPopupsTest, EndsWithoutAResultSayWhatHappened)
{
    struct Case {
        MeasurementEnded ended;
        // The title also decides whether a pop-up is expected at all, so a null here turns the
        // remaining checks of the case off.
        const char* title; // null: no pop-up
        const char* says;
        bool readFaq;
    };
    const Case cases[] = {
        {endedBy(measurement::MeasurementEnd::SourceEnded, true, true), "Recording ended", "before a heart rate or SpO2 value was found", false},
        {endedBy(measurement::MeasurementEnd::SourceEnded, true, false), "Recording ended", "before a heart rate was found", false},
        {endedBy(measurement::MeasurementEnd::SourceEnded, false, true), "Recording ended", "before an SpO2 value was found", false},
        {endedBy(measurement::MeasurementEnd::WeakSignal), "Got problems?", "If you keep getting '--' spo2 values", true},
        {endedBy(measurement::MeasurementEnd::NoPulse, false, false, processing::PulseCheck::Moved), "Finger check", "Moving: Hold your finger still", true},
        {endedBy(measurement::MeasurementEnd::NoPulse, false, false, processing::PulseCheck::Dark), "Finger check", "Too dark: Switch the light on. Without a torch, hold a lamp", true},
        {endedBy(measurement::MeasurementEnd::CameraFailed), "Error", "problem with the video camera", false},
        {endedBy(measurement::MeasurementEnd::Finished), nullptr, "", false},
        {endedBy(measurement::MeasurementEnd::Spo2Unmeasurable), nullptr, "", false},
        {endedBy(measurement::MeasurementEnd::Stopped), nullptr, "", false},
    };
    // The counter is new in each round, so the one press of "Read FAQ" has to give exactly 1,
    // whatever earlier cases did.
    for (const auto& c : cases) {
        int faqShown = 0;
        const auto popup = endedPopup(c.ended, [&] { ++faqShown; });
        // Has to be an assertion that stops the test: for a case with a title the code below reads
        // the optional, and an empty one must not get that far.
        ASSERT_EQ(popup.has_value(), c.title != nullptr) << c.says;
        if (!popup)
            continue;
        EXPECT_EQ(popup->title, c.title);
        EXPECT_NE(popup->subtitle.find(c.says), std::string::npos) << popup->subtitle;
        EXPECT_EQ(popup->closeButtonTitle, "Done");
        EXPECT_TRUE(popup->closeOnTapOutside);
        // Checked before `buttons[0]` is used. The cases without an FAQ must have no extra button,
        // so the size is compared with 0 as well.
        ASSERT_EQ(popup->buttons.size(), c.readFaq ? 1u : 0u) << c.title;
        if (c.readFaq) {
            EXPECT_EQ(popup->buttons[0].title, "Read FAQ");
            popup->buttons[0].action();
            EXPECT_EQ(faqShown, 1);
        }
    }
    // The table leaves the kind out; this covers it for the failed camera. An empty function is
    // enough because this pop-up has no FAQ button to call it.
    EXPECT_EQ(endedPopup(endedBy(measurement::MeasurementEnd::CameraFailed), {})->kind, platform::ui::PopupKind::Error);
}

// The health store's reason is a sentence of its own: its first letter is raised and a full stop
// added. The history's reason follows a fixed opening instead and stays as it was given.
TEST(MeasurementPopupsTest, WhatCouldNotBeStoredIsSaidInAnAlert)
{
    testing::RecordingAlertPresenter alerts;
    const auto tell = recordProblemAlert(alerts);
    tell(lifecycle::RecordProblem::NotInHistory, "the disk is full");
    tell(lifecycle::RecordProblem::NotInHealthStore, "the heart rate was not written to the health store: no store; the SpO2 was not");
    ASSERT_EQ(alerts.okAlerts.size(), 2u);
    EXPECT_EQ(alerts.okAlerts[0].title, "Not saved");
    EXPECT_EQ(alerts.okAlerts[0].message, "The measurement could not be saved in your history: the disk is full");
    EXPECT_EQ(alerts.okAlerts[1].title, "Not saved in the health store");
    EXPECT_EQ(alerts.okAlerts[1].message,
              "The heart rate was not written to the health store: no store; the SpO2 was not.");
}

// A camera that did not start is said in an OK alert first where the reason
// is the user's to fix; a camera that could not be opened is in the log.
TEST(MeasurementPopupsTest, TheCameraProblemHasItsOwnAlert)
{
    const struct {
        capture::CameraStartProblem problem;
        const char* title;
    } cases[] = {
        {capture::CameraStartProblem::NoCamera, "Camera not found"},
        {capture::CameraStartProblem::NoTorch, "Torch not found or not supported by this device."},
        {capture::CameraStartProblem::CannotOpen, nullptr},
        {capture::CameraStartProblem::None, nullptr},
    };
    for (const auto& c : cases) {
        const char* title = cameraProblemTitle(c.problem);
        // A `std::string` must not be made from a null pointer, so null becomes an empty string on
        // both sides. "No alert" then compares equal only to a missing or empty title.
        EXPECT_EQ(title ? std::string(title) : std::string(), c.title ? std::string(c.title) : std::string());
    }
}

} // namespace
} // namespace lumitra::app
