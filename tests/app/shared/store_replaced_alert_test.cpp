/*
 * Checks the alert a user gets when a settings or health store file turns out to be unusable. Each
 * case writes a junk file, opens the matching store on it and passes the report of the moved file
 * on to the alert. A recording presenter stands in for the screen, so title and message can be
 * compared as text.
 */
#include "app/shared/StoreReplacedAlert.h"
#include "history/UserDefaults.h"
#include "platform/health/LocalHealthStore.h"
#include "platform/ui/AlertPresenter.h"
#include "testing/RecordingAlertPresenter.h"
#include "testing/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace lumitra::app {
namespace {

// A store file that is no store: opening it moves it aside, and the user
// reads in the alert which store it was and where the old file went.
TEST(StoreReplacedAlertTest, NamesTheStoreAndWhereItsFileWent)
{
    // One row for each kind of store. The open function hides how differently the two are opened,
    // so that the checks below are shared.
    const struct {
        const char* name;
        const char* file;
        std::function<void(const std::filesystem::path& file, platform::ui::AlertPresenter* alerts)> open;
        const char* title;
        const char* message;
    } cases[] = {
        {"settings", "defaults.sqlite",
         [](const std::filesystem::path& file, platform::ui::AlertPresenter* alerts) {
             // Constructing the object is enough to trigger the report; it is not used further and
             // goes away when the lambda returns.
             history::UserDefaults defaults(file, [alerts](const platform::store::MovedAsideFile& moved) {
                 StoreReplacedAlert::settingsStore(moved, alerts);
             });
         },
         "Settings store replaced", "The settings store "},
        {"health", "health.sqlite",
         [](const std::filesystem::path& file, platform::ui::AlertPresenter* alerts) {
             // Here it is creating the store, on a temporary platform object, that opens the file.
             // The null argument means no permission prompt.
             platform::health::LocalHealthPlatform(
                 file, nullptr,
                 [alerts](const platform::store::MovedAsideFile& moved) { StoreReplacedAlert::healthStore(moved, alerts); })
                 .createHealthStore();
         },
         "Health store replaced", "The health store "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryDataDirectory directory;
        const auto file = directory.path() / c.file;
        // The file is written and closed within this statement, before the store is opened.
        std::ofstream(file) << std::string(4096, '!');
        testing::RecordingAlertPresenter presenter;
        c.open(file, &presenter);

        ASSERT_EQ(presenter.okAlerts.size(), 1u);
        EXPECT_EQ(presenter.okAlerts[0].title, c.title);
        const std::string& message = presenter.okAlerts[0].message;
        // For the settings this expects "The settings store ", then the full path of the file,
        // then " could not be used: "; the reason after it is left open.
        EXPECT_TRUE(message.starts_with(c.message + file.string() + " could not be used: ")) << message;
        EXPECT_NE(message.find("-damaged-"), std::string::npos) << message;
        EXPECT_NE(message.find("nothing in the old file was deleted."), std::string::npos) << message;
    }
}

} // namespace
} // namespace lumitra::app
