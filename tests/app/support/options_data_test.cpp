#include "testing/qt/QtTestSupport.h"

#include "testing/FileChooserStandIn.h"
#include "app/support/OptionsScreen.h"
#include "exchange/HistoryJsonExport.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "testing/HistoryRecords.h"
#include "testing/LocalTime.h"
#include "testing/TemporaryDirectory.h"
#include "testing/qt/InfoScreenFixture.h"

#include <fstream>

namespace lumitra::app {
namespace {

using testing::measurementRecord;
using testing::storedRecords;

constexpr int kDataSection = 4;
// A fixed instant, so the records don't depend on when the tests run; the import test puts its
// older record 24 hours before it.
const platform::foundation::Instant kDate = platform::foundation::instantFromMicroseconds(1710945000000000);

// The options screen's rows for the user's data, with the file dialogs answered by the test.
class OptionsDataTest : public testing::InfoScreenTest {
protected:
    // The chooser goes in after the rows are built, so these tests also rely on a row asking the
    // context for it when tapped, not when built.
    void SetUp() override
    {
        InfoScreenTest::SetUp();
        screen.resize(375, 667);
        screen.buildIfNeeded();
        context.setFileChooser(files);
    }
    void tapRow(int row) { QTest::mouseClick(screen.rowWidget(kDataSection, row), Qt::LeftButton); }
    // The answer stays until it is replaced or reset: the import test taps twice on one answer.
    void answerWith(const std::filesystem::path& file) { files->answer = file.string(); }
    // Reads the defaults afresh on each call, in stored order, so comparisons with its result
    // check the order of the records too.
    std::vector<double> heartrates()
    {
        std::vector<double> values;
        for (const auto& record : storedRecords(context.defaults()))
            values.push_back(record.heartrate);
        return values;
    }

    OptionsScreen screen{context};
    testing::TemporaryDirectory folder;
    std::shared_ptr<testing::FileChooserStandIn> files = std::make_shared<testing::FileChooserStandIn>();
    // An alias into the object held by files, so it must be declared after it; giving files
    // another object would leave it pointing at the old one.
    const std::vector<platform::ui::FileChooser::Request>& asked = files->asked;
};

TEST_F(OptionsDataTest, TheRowsAreThere)
{
    const auto& section = OptionsScreen::sections()[kDataSection];
    EXPECT_EQ(section.header, QStringLiteral("YOUR DATA"));
    ASSERT_EQ(section.rows.size(), 3u);
    EXPECT_EQ(section.rows[0].title, QStringLiteral("Import"));
    EXPECT_EQ(section.rows[1].title, QStringLiteral("Back up"));
    EXPECT_EQ(section.rows[2].title, QStringLiteral("Restore"));
}

TEST_F(OptionsDataTest, ImportSaysWhatWasAddedOrWhyNothingWas)
{
    // The stored record differs from the imported one in date and values, so the import adds 1,
    // finds 0 already there and leaves 70 and 72.
    history::HistoryStore(context.defaults()).append(measurementRecord(70, 98, kDate - std::chrono::hours(24)));
    const auto file = folder.path() / "export.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the tap reads it.
    std::ofstream(file) << exchange::historyJsonExport({measurementRecord(72, 97, kDate)},
                                             platform::foundation::DeviceLocale{"en_US", "UTC"});
    answerWith(file);
    tapRow(0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].purpose, platform::ui::FileChooser::Request::Purpose::Open);
    ASSERT_EQ(alerts->okAlerts.size(), 1u);
    EXPECT_EQ(alerts->okAlerts[0].title, "Imported");
    EXPECT_EQ(alerts->okAlerts[0].message, "1 measurement added, 0 already in your history.");
    EXPECT_EQ(heartrates(), (std::vector<double>{70, 72}));

    std::ofstream(file) << "Date,Heart Rate,Saturation\nsoon,72,97\n";
    alerts->okAlerts.clear();
    tapRow(0);
    ASSERT_EQ(alerts->okAlerts.size(), 1u);
    EXPECT_EQ(alerts->okAlerts[0].title, "Nothing imported");
    EXPECT_NE(alerts->okAlerts[0].message.find("line 2: 'soon' is not a date"), std::string::npos)
        << alerts->okAlerts[0].message;
    EXPECT_EQ(heartrates(), (std::vector<double>{70, 72}));

    // An empty answer stands for a dialog the user cancelled.
    files->answer.reset();
    alerts->okAlerts.clear();
    tapRow(0);
    EXPECT_TRUE(alerts->okAlerts.empty()) << "cancelled: nothing to say";
}

TEST_F(OptionsDataTest, BackUpThenRestoreAfterAConfirmation)
{
    history::HistoryStore(context.defaults()).append(measurementRecord(70, 98, kDate));
    const auto backup = folder.path() / "mine.backup";
    answerWith(backup);
    tapRow(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].purpose, platform::ui::FileChooser::Request::Purpose::Save);
    EXPECT_TRUE(asked[0].suggestedName.ends_with(".backup"));
    ASSERT_EQ(alerts->okAlerts.size(), 1u);
    EXPECT_EQ(alerts->okAlerts[0].title, "Backed up");
    EXPECT_TRUE(std::filesystem::exists(backup));

    // Added after the backup was written, so replacing can be told from merging: the history goes
    // from 70 and 99 back to 70 alone.
    history::HistoryStore(context.defaults()).append(measurementRecord(99, 99, kDate));
    tapRow(2);
    ASSERT_EQ(alerts->popups.size(), 1u);
    const platform::ui::PopupRequest confirm = alerts->popups[0];
    EXPECT_EQ(confirm.title, "Restore");
    EXPECT_EQ(confirm.closeButtonTitle, "Cancel");
    ASSERT_EQ(confirm.buttons.size(), 1u) << "one button that replaces anything";
    // The count is that of the backup, 1, while the history holds 2 by now.
    EXPECT_NE(confirm.subtitle.find(" holds 1 measurement. "), std::string::npos) << confirm.subtitle;
    // Position 0 means that the subtitle starts with these words.
    EXPECT_EQ(confirm.subtitle.find("The backup of "), 0u) << "names its date: " << confirm.subtitle;
    EXPECT_EQ(heartrates(), (std::vector<double>{70, 99})) << "nothing before the confirmation";
    ASSERT_TRUE(tap(confirm, "Restore", ""));
    EXPECT_EQ(heartrates(), (std::vector<double>{70}));
    ASSERT_EQ(alerts->okAlerts.size(), 2u);
    EXPECT_EQ(alerts->okAlerts[1].title, "Restored");
    EXPECT_NE(alerts->okAlerts[1].message.find("-before-restore-"), std::string::npos) << alerts->okAlerts[1].message;

    const auto notABackup = folder.path() / "notes.txt";
    // The refusal has to come before any question, and the history must stay as the restore above
    // left it.
    std::ofstream(notABackup) << "hello\n";
    answerWith(notABackup);
    alerts->popups.clear();
    tapRow(2);
    EXPECT_TRUE(alerts->popups.empty()) << "nothing to confirm for a file that is no backup";
    EXPECT_EQ(alerts->okAlerts.back().title, "Not restored");
    EXPECT_NE(alerts->okAlerts.back().message.find("nothing was restored"), std::string::npos);
    EXPECT_EQ(heartrates(), (std::vector<double>{70}));
}

TEST_F(OptionsDataTest, TheBackupIsNamedForTheUsersDayNotUtcs)
{
    // Half past midnight in Berlin is still the day before in UTC.
    context.timeAndPlace() = testing::fixedTimeAndPlace(testing::localInstant("Europe/Berlin", 2024, 3, 21, 0, 30),
                                                        platform::foundation::DeviceLocale{"en_US", "Europe/Berlin"});
    // Berlin is one hour ahead of UTC on this date, so the instant is 23:30 on 20 March in UTC,
    // and a name made from the UTC day would say 03-20.
    tapRow(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].suggestedName, "lumitra-2024-03-21.backup");
}

} // namespace
} // namespace lumitra::app
