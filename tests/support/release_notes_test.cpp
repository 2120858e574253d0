/*
 * Checks three steps behind showing release notes: parsing the store's reply, telling a new
 * version from a repeated launch, and passing the fetched notes to a caller. The parser works on
 * literal JSON and the launch check on one set of defaults kept across rows. The fetch test uses a
 * source that holds each callback until the test calls it, which separates what happens on asking
 * from what happens on answering.
 */
#include "history/UserDefaults.h"
#include "support/LaunchVersion.h"
#include "support/ReleaseNotesLookup.h"
#include "support/ReleaseNotesSource.h"
#include "testing/TestDefaults.h"

#include <gtest/gtest.h>

namespace lumitra::support {
namespace {

TEST(ReleaseNotesLookupTest, ReadsTheFirstResultOrSaysWhatIsWrong)
{
    const auto good = parseReleaseNotesLookup(
        R"({"resultCount": 1, "results": [{"version": "2.1", "releaseNotes": "Faster start.\nNew pictures."}]})");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->releaseNotes, "Faster start.\nNew pictures.");
    EXPECT_EQ(good->version, "2.1");

    // Each entry fails at a different depth: no JSON, a top level that is not an object, results
    // that are empty or not an array, an element that is not an object, and notes that are missing
    // or not a string.
    const char* broken[] = {"", "not json", "[]", R"({"results": []})", R"({"results": {}})",
                            R"({"results": [7]})", R"({"results": [{"version": "2.1"}]})",
                            R"({"results": [{"releaseNotes": 3}]})"};
    for (const char* text : broken) {
        // Declared inside the loop so that a message left by the previous text cannot satisfy the
        // check.
        std::string problem;
        EXPECT_FALSE(parseReleaseNotesLookup(text, &problem)) << text;
        EXPECT_FALSE(problem.empty()) << text;
    }
}

TEST(LaunchVersionTest, FirstLaunchThenSameThenChangedVersion)
{
    testing::TestDefaults defaults;
    // The rows depend on their order, because each launch is compared with what the one before
    // recorded. A first launch does not also count as a version change.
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

// Stores the request and its callback without answering. Both vectors grow together, so answers[i]
// belongs to asked[i].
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

// The pop-up's words are the app's; here only what the look-up answers.
TEST(ReleaseNotesFetchTest, TheNotesOrNoneOnceTheSourceAnswers)
{
    const std::optional<std::string> answers[] = {std::string("Faster start."), std::nullopt};
    for (const auto& notes : answers) {
        ScriptedReleaseNotes source;
        std::vector<std::optional<std::string>> told;
        fetchReleaseNotes(&source, "1234567", [&](std::optional<std::string> answer) { told.push_back(answer); });
        // Stops the test here if nothing was asked, since answers[0] is used below.
        ASSERT_EQ(source.asked, std::vector<std::string>{"1234567"});
        EXPECT_TRUE(told.empty()); // nothing before the answer
        source.answers[0](notes, notes ? "" : "The Internet connection appears to be offline.");
        // Comparing the whole vector also proves that the callback ran exactly once. The problem
        // text does not reach the caller, who sees only an empty optional.
        EXPECT_EQ(told, std::vector<std::optional<std::string>>{notes});
    }
    std::vector<std::optional<std::string>> told;
    fetchReleaseNotes(nullptr, "1234567", [&](std::optional<std::string> answer) { told.push_back(answer); });
    // Without a source the answer arrives before the call returns.
    EXPECT_EQ(told, std::vector<std::optional<std::string>>{std::nullopt}) << "no source counts as no network";
}

} // namespace
} // namespace lumitra::support
