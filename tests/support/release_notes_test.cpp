#include "history/UserDefaults.h"
#include "support/LaunchVersion.h"
#include "support/ReleaseNotesLookup.h"
#include "support/ReleaseNotesSource.h"
#include "testing/RecordingAlertPresenter.h"
#include "testing/TestDefaults.h"
#include "support/WhatsNew.h"

#include <gtest/gtest.h>

namespace lumitra {
namespace {

TEST(ReleaseNotesLookupTest, ReadsTheFirstResultOrSaysWhatIsWrong)
{
    const auto good = parseReleaseNotesLookup(
        R"({"resultCount": 1, "results": [{"version": "2.1", "releaseNotes": "Faster start.\nNew pictures."}]})");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->releaseNotes, "Faster start.\nNew pictures.");
    EXPECT_EQ(good->version, "2.1");

    const char* broken[] = {"", "not json", "[]", R"({"results": []})", R"({"results": {}})",
                            R"({"results": [7]})", R"({"results": [{"version": "2.1"}]})",
                            R"({"results": [{"releaseNotes": 3}]})"};
    for (const char* text : broken) {
        std::string problem;
        EXPECT_FALSE(parseReleaseNotesLookup(text, &problem)) << text;
        EXPECT_FALSE(problem.empty()) << text;
    }
}

TEST(LaunchVersionTest, FirstLaunchThenSameThenChangedVersion)
{
    testing::TestDefaults defaults;
    const struct {
        const char* version;
        bool firstLaunch;
        bool versionChanged;
    } launches[] = {{"2.0", true, false}, {"2.0", false, false}, {"2.1", false, true}, {"2.1", false, false}};
    for (const auto& launch : launches) {
        defaults.restart();
        const LaunchVersion seen = LaunchVersion::record(*defaults, launch.version);
        EXPECT_EQ(seen.firstLaunch, launch.firstLaunch) << launch.version;
        EXPECT_EQ(seen.versionChanged, launch.versionChanged) << launch.version;
    }
}

class ScriptedReleaseNotes final : public ReleaseNotesSource {
public:
    void fetchReleaseNotes(const std::string& storeIdentifier, Answer answer) override
    {
        asked.push_back(storeIdentifier);
        answers.push_back(std::move(answer));
    }
    std::vector<std::string> asked;
    std::vector<Answer> answers;
};

TEST(WhatsNewTest, NotesOrTheOfflineTextUnderTheVersionTitle)
{
    EXPECT_EQ(Utils::whatsNewTitle("2.1"), "What's new in v2.1:");
    const struct {
        std::optional<std::string> notes;
        std::string shown;
        PopupKind kind; // no success tick on a failure
    } cases[] = {{std::string("Faster start."), "Faster start.", PopupKind::Notice},
                 {std::nullopt, Utils::kReleaseNotesOfflineText, PopupKind::Warning}};
    for (const auto& c : cases) {
        testing::RecordingAlertPresenter alerts;
        ScriptedReleaseNotes source;
        Utils::showReleaseNotes(&source, "2.1", "1234567", &alerts);
        ASSERT_EQ(source.asked, std::vector<std::string>{"1234567"});
        EXPECT_TRUE(alerts.popups.empty()); // nothing before the answer
        source.answers[0](c.notes, c.notes ? "" : "The Internet connection appears to be offline.");
        ASSERT_EQ(alerts.popups.size(), 1u);
        const PopupRequest& popup = alerts.popups[0];
        EXPECT_EQ(popup.kind, c.kind);
        EXPECT_EQ(popup.title, "What's new in v2.1:");
        EXPECT_EQ(popup.subtitle, c.shown);
        EXPECT_EQ(popup.closeButtonTitle, "Done");
        EXPECT_TRUE(popup.closeOnTapOutside);
        EXPECT_EQ(popup.durationSeconds, 0.0);
    }
    testing::RecordingAlertPresenter alerts;
    Utils::showReleaseNotes(nullptr, "2.1", "1234567", &alerts);
    ASSERT_EQ(alerts.popups.size(), 1u);
    EXPECT_EQ(alerts.popups[0].subtitle, Utils::kReleaseNotesOfflineText);
    EXPECT_EQ(alerts.popups[0].kind, PopupKind::Warning);
}

} // namespace
} // namespace lumitra
