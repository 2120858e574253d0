/*
 * Follows an AppContext from the choice of its data folder to the first use of what is kept there.
 * Asking for paths creates nothing; the first call of defaults() makes the file. A run of the
 * program is played by a new context on the same folder, with the folder and the application info
 * set before the launch version is asked for.
 */
#include "lifecycle/AppContext.h"

#include "history/UserDefaults.h"
#include "support/ApplicationInfo.h"
#include "support/LaunchVersion.h"
#include "testing/DefaultDataDirectory.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace lumitra::lifecycle {
namespace {

TEST(AppContextTest, TheDefaultsOpenOnFirstUseInTheFolderChosenForTheRun)
{
    testing::DefaultDataDirectory elsewhere;
    testing::TemporaryDirectory chosen;
    AppContext context;
    EXPECT_EQ(context.dataDirectory(), elsewhere.path()) << "none chosen: the default place";
    context.setDataDirectory(chosen.path() / "data");
    EXPECT_EQ(context.defaultsFile(), chosen.path() / "data" / "defaults.sqlite");
    EXPECT_FALSE(std::filesystem::exists(chosen.path() / "data")) << "nothing is made before it is used";
    context.defaults().setBool(true, "pleaseNoteShown");
    EXPECT_EQ(context.defaults().file(), context.defaultsFile());
    // Opens the file a second time while the context still holds its defaults, so the value must
    // already be stored.
    EXPECT_TRUE(history::UserDefaults::openIn(chosen.path() / "data")->hasValueForKey("pleaseNoteShown"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere.defaultsFile()));
}

// Each run compares its version with the last run's once, however often it asks.
TEST(AppContextTest, ALaunchIsRecordedOncePerRun)
{
    // Made outside the loop, so the version recorded by one run is there for the next.
    testing::TemporaryDirectory folder;
    const struct {
        const char* version;
        bool firstLaunch;
        bool releaseNotesDue;
    } runs[] = {{"1.0", true, false}, {"1.0", false, false}, {"1.1", false, true}, {"1.1", false, false}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.version);
        support::ApplicationInfo info = support::ApplicationInfo::ofThisBuild();
        info.shortVersion = run.version;
        AppContext context;
        context.setApplicationInfo(info);
        context.setDataDirectory(folder.path());
        // The first answer also records the version. Comparing again would find "1.0" already
        // stored and turn firstLaunch to false, so the second ask has to get the first answer.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(context.launchVersion().firstLaunch, run.firstLaunch);
            EXPECT_EQ(context.launchVersion().releaseNotesDue(), run.releaseNotesDue);
        }
    }
}

} // namespace
} // namespace lumitra::lifecycle
