/*
 * Checks what the release-notes popup shows for each possible source of text. A scripted source
 * stands in for the store: it records the identifier asked for and keeps the answer callback, so
 * the test decides when the reply arrives. The text comes from the fetched notes first, then from
 * the notes bundled with the application, then from the fixed offline text, and only that last
 * step turns the popup into a warning. A recording presenter collects the popups for inspection.
 */
#include "app/support/WhatsNewView.h"
#include "support/BundledReleaseNotes.h"
#include "support/ReleaseNotesSource.h"
#include "testing/RecordingAlertPresenter.h"

#include <gtest/gtest.h>

namespace lumitra::app {
namespace {

// Keeps each callback instead of calling it, so a test can look at the state between the question
// and the answer.
class ScriptedReleaseNotes final : public support::ReleaseNotesSource {
public:
    void fetchReleaseNotes(const std::string& storeIdentifier, Answer answer) override
    {
        asked.push_back(storeIdentifier);
        answers.push_back(std::move(answer));
    }
    std::vector<std::string> asked;
    std::vector<Answer> answers;
};

TEST(WhatsNewViewTest, NotesOrTheOfflineTextUnderTheVersionTitle)
{
    EXPECT_EQ(WhatsNewView::title("2.1"), "What's new in v2.1:");
    const struct {
        std::optional<std::string> notes;
        std::string shown;
        platform::ui::PopupKind kind; // no success tick on a failure
        std::optional<std::string> bundled;
    } cases[] = {{std::string("Faster start."), "Faster start.", platform::ui::PopupKind::Info, std::string("Menus.")},
                 {std::nullopt, "Menus.", platform::ui::PopupKind::Info, std::string("Menus.")},
                 {std::nullopt, WhatsNewView::kOfflineText, platform::ui::PopupKind::Warning, std::nullopt}};
    for (const auto& c : cases) {
        testing::RecordingAlertPresenter alerts;
        ScriptedReleaseNotes source;
        WhatsNewView::show(&source, "2.1", "1234567", &alerts, c.bundled);
        ASSERT_EQ(source.asked, std::vector<std::string>{"1234567"});
        EXPECT_TRUE(alerts.popups.empty()); // nothing before the answer
        // The error text goes in with a failed answer, yet the expected subtitle is the bundled or
        // offline text, so the user does not read the raw error.
        source.answers[0](c.notes, c.notes ? "" : "The Internet connection appears to be offline.");
        ASSERT_EQ(alerts.popups.size(), 1u);
        const platform::ui::PopupRequest& popup = alerts.popups[0];
        EXPECT_EQ(popup.kind, c.kind);
        EXPECT_EQ(popup.title, "What's new in v2.1:");
        EXPECT_EQ(popup.subtitle, c.shown);
        EXPECT_EQ(popup.closeButtonTitle, "Done");
        EXPECT_TRUE(popup.closeOnTapOutside);
        EXPECT_EQ(popup.durationSeconds, 0.0);
    }
    // With a null source there is no answer to wait for, so the popup must be there as soon as
    // show returns.
    testing::RecordingAlertPresenter alerts;
    WhatsNewView::show(nullptr, "2.1", "1234567", &alerts);
    ASSERT_EQ(alerts.popups.size(), 1u);
    EXPECT_EQ(alerts.popups[0].subtitle, WhatsNewView::kOfflineText);
    EXPECT_EQ(alerts.popups[0].kind, platform::ui::PopupKind::Warning);
}

TEST(WhatsNewViewTest, TheNotesThatComeWithTheApplicationAreShownOffline)
{
    const auto notes = support::bundledReleaseNotes(LUMITRA_BUILD_RESOURCES);
    ASSERT_TRUE(notes) << "resources/release-notes.txt";
    EXPECT_NE(notes->find("Export"), std::string::npos);
    testing::RecordingAlertPresenter alerts;
    // The null source forces the fallback, so the subtitle can come from the bundled notes alone.
    WhatsNewView::show(nullptr, "2.1", "1234567", &alerts, notes);
    ASSERT_EQ(alerts.popups.size(), 1u);
    EXPECT_EQ(alerts.popups[0].subtitle, *notes);
    EXPECT_FALSE(support::bundledReleaseNotes("/nonexistent")) << "missing: the offline text instead";
}

} // namespace
} // namespace lumitra::app
