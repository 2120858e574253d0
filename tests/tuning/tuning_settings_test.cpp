/*
 * Checks the path from a machine identifier to loaded tuning settings: the identifier picks a
 * device row, the row picks an entry in each JSON resource, and the entries fill a TuningSettings.
 * The first tests work on identifiers and JSON text alone; the later ones go through
 * loadAllSettings, with the bundled resources or with folders under the system's temporary
 * directory. Broken input is expected to come back as text naming the file concerned, with the
 * settings left absent, rather than as a crash.
 */
#include "tuning/DeviceModel.h"
#include "platform/foundation/Resources.h"
#include "tuning/TuningSettings.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace lumitra::tuning {
namespace {

struct IdentifierCase {
    const char* identifier;
    const char* key;
};

class DeviceRowTest : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(DeviceRowTest, MapsMachineIdentifierToDeviceRow)
{
    // deviceRowFor returns a std::string, so this compares characters, not the two pointers.
    EXPECT_EQ(deviceRowFor(GetParam().identifier), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeviceRowTest,
    ::testing::Values(IdentifierCase{"iPhone3,1", "iphone4"}, IdentifierCase{"iPhone3,3", "iphone4"},
                      IdentifierCase{"iPhone4,2", "iphone4s"}, IdentifierCase{"iPhone5,3", "iphone5"},
                      IdentifierCase{"iPhone6,2", "iphone5s"}, IdentifierCase{"iPhone7,2", "iphone6"},
                      IdentifierCase{"iPhone7,1", "iphone6plus"}, IdentifierCase{"iPhone8,1", "iphone6s"},
                      IdentifierCase{"iPhone8,2", "iphone6splus"}, IdentifierCase{"iPhone9,3", "iphone7"},
                      IdentifierCase{"iPhone9,4", "iphone7plus"},
                      // everything outside the phone table falls back
                      IdentifierCase{"iPad4,1", "iphone6"}, IdentifierCase{"iPod7,1", "iphone6"},
                      IdentifierCase{"x86_64", "iphone6"}, IdentifierCase{"i386", "iphone6"},
                      IdentifierCase{"", "iphone6"}, IdentifierCase{"iphone3,1", "iphone6"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, and no
        // empty one. So "iPhone3,1" becomes iPhone3_1, and the empty identifier needs a name of
        // its own.
        std::string name = info.param.identifier;
        std::replace(name.begin(), name.end(), ',', '_');
        return name.empty() ? std::string("Empty") : name;
    });

TEST(DeviceModelTest, TheEnvironmentNamesThisMachine)
{
    ::setenv("LUMITRA_MACHINE", "iPhone7,1", 1);
    EXPECT_EQ(hostMachineIdentifier(), "iPhone7,1");
    // The row follows from the override, not from the machine running the test: iPhone7,1 is the
    // plus model, while iPhone7,2 gives "iphone6".
    EXPECT_EQ(deviceRowFor(hostMachineIdentifier()), "iphone6plus");
    ::unsetenv("LUMITRA_MACHINE");
    // The variable is read again at each call, so once it is unset the system's own name comes
    // back. Leaving it set would carry the override into later tests in this process.
    EXPECT_NE(hostMachineIdentifier(), "iPhone7,1");
}

TEST(SettingsRowTest, LastMatchingRowWinsAndEachMatchIsLogged)
{
    // Has to exist before the selection runs, or the messages counted below would be missed.
    testing::LogCapture log(platform::foundation::LogLevel::Debug);
    const auto row = selectSettingsRow(R"({"results": [
        {"iPhoneModel": "iphone6", "rawDataSize": 100},
        {"iPhoneModel": "iphone7", "rawDataSize": 200},
        {"iPhoneModel": "iphone6", "rawDataSize": 300}]})",
                                       "iphone6");
    ASSERT_TRUE(row.has_value());
    // Rows one and three both match; 300 rather than 100 shows that the search goes on after its
    // first match.
    EXPECT_EQ((*row)["rawDataSize"], 300);
    EXPECT_EQ(log->countPrefix("found ya!: "), 2u);
}

TEST(SettingsRowTest, ModelMatchIsCaseSensitive)
{
    EXPECT_FALSE(selectSettingsRow(R"({"results": [{"iPhoneModel": "iPhone6"}]})", "iphone6").has_value());
}

TEST(SettingsRowTest, BrokenResourcesGiveNoRow)
{
    // The inputs go from unparsable text through a wrong outer shape to a proper list without a
    // usable entry. The list with 7, "iphone6" and a numeric model checks that entries of the
    // wrong type are passed over.
    for (const char* text : {"", "not json", "[1, 2]", R"({"rows": []})", R"({"results": {"iPhoneModel": "iphone6"}})",
                             R"({"results": [7, "iphone6", {"iPhoneModel": 6}]})", R"({"results": []})"})
        EXPECT_FALSE(selectSettingsRow(text, "iphone6").has_value()) << text;
}

class BundledSettingsTest : public ::testing::Test {};

TEST_F(BundledSettingsTest, EveryDeviceRowHasAWellFormedRowInEveryResource)
{
    // One identifier for each of the ten distinct rows in the device table, plus x86_64 for the
    // fallback. A new row key needs an identifier here to be covered.
    for (const char* identifier : {"iPhone3,1", "iPhone4,1", "iPhone5,1", "iPhone6,1", "iPhone7,2", "iPhone7,1",
                                   "iPhone8,1", "iPhone8,2", "iPhone9,1", "iPhone9,2", "x86_64"}) {
        // Made anew for each identifier, so that rows loaded for the previous one cannot satisfy
        // the checks.
        TuningSettings settings;
        EXPECT_EQ(loadAllSettings(settings, platform::foundation::Resources::directory(), deviceRowFor(identifier)), std::nullopt)
            << identifier;
        EXPECT_TRUE(settings.spo2().present() && settings.heartrate().present() && settings.camera().present())
            << identifier;
        EXPECT_EQ(settings.heartrate().deviceRow, deviceRowFor(identifier));
    }
    const auto text = platform::foundation::Resources::readFile(platform::foundation::Resources::path("Spo2Settings", "json"));
    ASSERT_TRUE(text.has_value());
    // No identifier maps to "iphoneSE", so the loop above cannot reach that row; it is looked up
    // in the text directly.
    EXPECT_TRUE(selectSettingsRow(*text, "iphoneSE").has_value());
}

TEST_F(BundledSettingsTest, MissingSettingsFolderIsNamedAndLeavesEveryKeyAtZero)
{
    const auto folder = std::filesystem::temp_directory_path() / "lumitra-no-such-folder";
    TuningSettings settings;
    const auto problems = loadAllSettings(settings, folder, "iphone6");
    ASSERT_TRUE(problems);
    // One missing file must not hide the others: the same text has to name all three.
    for (const char* name : {"Spo2Settings", "HeartrateSettings", "CameraSettings"})
        EXPECT_NE(problems->find((folder / name).string() + ".json: no such file"), std::string::npos) << *problems;
    EXPECT_FALSE(settings.spo2().present());
    EXPECT_EQ(settings.spo2().neededValidSpo2, 0);
    EXPECT_FALSE(settings.spo2().ratioOfRatios.useTrend);
    EXPECT_FALSE(settings.heartrate().present());
    EXPECT_FALSE(settings.heartrate().rawDataSize);
}

TEST_F(BundledSettingsTest, BrokenOrEmptySettingsFilesAreNamedWithLineAndColumn)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("lumitra-broken-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // loading starts. The comma after "iphone6" is column 28 of the second line; the brace at
    // column 29 is where the parser has to give up.
    std::ofstream(folder / "Spo2Settings.json") << "{\"results\": [\n  {\"iPhoneModel\": \"iphone6\",}\n]}";
    // Opening the stream creates the file even though nothing is written, which sets "empty file"
    // apart from "no such file".
    std::ofstream(folder / "HeartrateSettings.json") << "";
    std::ofstream(folder / "CameraSettings.json") << R"({"rows": []})";
    TuningSettings settings;
    const auto problems = loadAllSettings(settings, folder, "iphone6");
    // Removed before the assertions, because a failing ASSERT_TRUE returns from the test at once.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(problems);
    for (const std::string& expected : {(folder / "Spo2Settings.json").string() + ": line 2, column 29: ",
                                       (folder / "HeartrateSettings.json").string() + ": empty file",
                                       (folder / "CameraSettings.json").string() + ": holds no \"results\" list"})
        EXPECT_NE(problems->find(expected), std::string::npos) << *problems;
    // The settings carry it, so that no measurement starts on them.
    EXPECT_EQ(settings.problem(), *problems);
    // the bundled files load without a problem, and the old one is gone
    EXPECT_FALSE(loadAllSettings(settings, platform::foundation::Resources::directory(), "iphone6"));
    EXPECT_EQ(settings.problem(), "");
}

TEST_F(BundledSettingsTest, SettingsFolderOverridesTheBundledRows)
{
    const auto folder = std::filesystem::temp_directory_path() / ("lumitra-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "HeartrateSettings.json") << R"({"results": [{"iPhoneModel": "iphone6", "rawDataSize": 512,
        "skipFramesBetweenMeasurements": 5, "neededValidHeartrate": 10}]})";
    TuningSettings settings;
    // Only the heart rate file is in this folder, so the call also shows that its row is loaded
    // although the other two files are missing.
    loadAllSettings(settings, folder, deviceRowFor("iPhone7,2"));
    EXPECT_EQ(settings.heartrate().rawDataSize, 512);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace lumitra::tuning
