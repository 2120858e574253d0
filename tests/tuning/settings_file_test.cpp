/*
 * Checks how the text of a settings file becomes the tuning row of one device, and how a bad file
 * is refused. The readers return a row or nothing, and `problem` tells the two kinds of nothing
 * apart: it is empty when the device has no row, else it gives file, line, column and what is
 * wrong. The expected columns are exact, so a change to the shared texts moves them. The last test
 * changes a row in memory, without a file.
 */
#include "tuning/SettingsFile.h"
#include "tuning/TuningFields.h"

#include <gtest/gtest.h>

#include <string>

namespace lumitra::tuning {
namespace {

// A heart-rate file of two rows; `second` is the second row's text, on line 3.
std::string heartrateFile(const std::string& second)
{
    return "{\"results\": [\n"
           "  {\"iPhoneModel\": \"iphone4\", \"rawDataSize\": 256, \"skipFramesBetweenMeasurements\": 5, "
           "\"neededValidHeartrate\": 30},\n"
           "  " + second + "\n"
           "]}";
}

// The expected columns count on these 82 characters: behind the device name of iphone6 they begin
// at column 30 and end at 111, so a key added after a comma and a space stands at column 114.
constexpr const char* kSecondRowKeys = R"("rawDataSize": 192, "skipFramesBetweenMeasurements": 5, "neededValidHeartrate": 10)";

struct BadFile {
    // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* what;
    std::string text;
    std::string problem;
};

class SettingsFileRefusalTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(SettingsFileRefusalTest, IsNamedWithFileLineAndColumn)
{
    std::string problem;
    // Asks for iphone4, whose own row is good, so the refusal comes from the other row.
    const auto row = readHeartrateSettings(GetParam().text, "HeartrateSettings.json", "iphone4", problem);
    EXPECT_FALSE(row.has_value());
    EXPECT_EQ(problem, GetParam().problem);
}

// A problem with a key or its value is reported where the key begins: "rawDataSize" of the wrong
// type stands at column 30. A missing key has no place of its own, so the row's opening brace at
// column 3 is named. A row without a device goes by its number, counted from 1.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFileRefusalTest,
    ::testing::Values(
        BadFile{"UnknownKey",
                heartrateFile(std::string(R"({"iPhoneModel": "iphone6", )") + kSecondRowKeys + R"(, "windwoSize": 5})"),
                "HeartrateSettings.json:3:114: unknown key \"windwoSize\" in row \"iphone6\""},
        BadFile{"WrongType", heartrateFile(R"({"iPhoneModel": "iphone6", "rawDataSize": "256"})"),
                "HeartrateSettings.json:3:30: \"rawDataSize\" in row \"iphone6\" must be a whole number from 1 to 1024"},
        BadFile{"FractionForAWholeNumber", heartrateFile(R"({"iPhoneModel": "iphone6", "neededValidHeartrate": 2.5})"),
                "HeartrateSettings.json:3:30: \"neededValidHeartrate\" in row \"iphone6\" must be a whole number from 0 "
                "to 100000"},
        BadFile{"NumberForTrueOrFalse",
                heartrateFile(std::string(R"({"iPhoneModel": "iphone6", )") + kSecondRowKeys + R"(, "minimumBpm": true})"),
                "HeartrateSettings.json:3:114: \"minimumBpm\" in row \"iphone6\" must be a number from 0 to 300"},
        BadFile{"MissingRequiredKey", heartrateFile(R"({"iPhoneModel": "iphone6", "rawDataSize": 192})"),
                "HeartrateSettings.json:3:3: row \"iphone6\" has no \"skipFramesBetweenMeasurements\""},
        BadFile{"RowWithoutDeviceRow", heartrateFile(std::string("{") + kSecondRowKeys + "}"),
                "HeartrateSettings.json:3:3: row 2 has no \"iPhoneModel\""},
        BadFile{"ValueOutOfRange",
                heartrateFile(std::string(R"({"iPhoneModel": "iphone6", )") + kSecondRowKeys + R"(, "TTValidPercent": -5})"),
                "HeartrateSettings.json:3:114: \"TTValidPercent\" in row \"iphone6\" must be a whole number from 0 to 1000"},
        BadFile{"UnknownEstimator",
                heartrateFile(std::string(R"({"iPhoneModel": "iphone6", "estimator": "fastest", )") + kSecondRowKeys + "}"),
                "HeartrateSettings.json:3:30: \"estimator\" in row \"iphone6\" must be \"cosinePeak\" or \"pulseRate\""},
        BadFile{"RowThatIsNoObject", heartrateFile("[1, 2]"), "HeartrateSettings.json:3:3: row 2 is not an object"},
        // a problem in another device's row refuses the file all the same
        BadFile{"KeyOfAnotherFile",
                heartrateFile(std::string(R"({"iPhoneModel": "iphone6", )") + kSecondRowKeys + R"(, "useTrend": true})"),
                "HeartrateSettings.json:3:114: unknown key \"useTrend\" in row \"iphone6\""}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.what); });

TEST(SettingsFileTest, AGoodFileGivesTheLastRowOfTheDeviceWithTheOthersAbsentOrDefault)
{
    std::string problem;
    const auto row = readHeartrateSettings(
        heartrateFile(R"({"iPhoneModel": "iphone4", "estimator": "pulseRate", "rawDataSize": 150,
                          "skipFramesBetweenMeasurements": 3, "neededValidHeartrate": 40, "minimumBpm": 45.5,
                          "agreeingEstimates": 3})"),
        "HeartrateSettings.json", "iphone4", problem);
    ASSERT_TRUE(row.has_value()) << problem;
    EXPECT_EQ(problem, "");
    EXPECT_EQ(row->estimator, kPulseRateEstimator);
    EXPECT_EQ(row->rawDataSize, 150);
    EXPECT_EQ(row->minimumBpm, 45.5);
    EXPECT_EQ(row->pulseRate.agreeingEstimates, 3);
    // Of the keys the row leaves out, this one stays without a value, while noPulseStopSeconds
    // reads 0.
    EXPECT_FALSE(row->pulseRate.minimumFrames.has_value());
    EXPECT_EQ(row->noPulseStopSeconds, 0.0);
    EXPECT_EQ(row->written["rawDataSize"], 150);

    // no row for the device: nothing is wrong, and every key is absent
    const auto none = readHeartrateSettings(heartrateFile(std::string(R"({"iPhoneModel": "iphone6", )") +
                                                          kSecondRowKeys + "}"),
                                            "HeartrateSettings.json", "iphone5", problem);
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(problem, "");
}

TEST(SettingsFileTest, SpO2RowsHaveTheirOwnKeysAndChoices)
{
    const std::string keys = R"("iPhoneModel": "iphone6", "rawDataSize": 90, "skipFramesBetweenMeasurements": 10,
        "neededValidSpo2": 10, "grids": [6, 7, 10, 11])";
    // An empty second string means the row is accepted. The bad grids case writes that key twice,
    // and the problem is reported at the second one, whose 17 is above 16.
    const std::pair<std::string, std::string> cases[] = {
        {R"(, "estimator": "calibrated", "redSwing": "alongPulse", "calibrationA": 98})", ""},
        {R"(, "redSwing": "sideways"})", "Spo2Settings.json:2:57: \"redSwing\" in row \"iphone6\" must be \"spread\" or "
                                         "\"alongPulse\""},
        {R"(, "grids": [6, 17]})", "Spo2Settings.json:2:57: \"grids\" in row \"iphone6\" must be a list of whole "
                                   "numbers from 1 to 16"},
        {R"(, "useTrend": 1})", "Spo2Settings.json:2:57: \"useTrend\" in row \"iphone6\" must be true or false"},
        {R"(, "minimumPeakShare": 0.2})", "Spo2Settings.json:2:57: unknown key \"minimumPeakShare\" in row \"iphone6\""},
    };
    for (const auto& [extra, expected] : cases) {
        std::string problem;
        const auto row = readSpo2Settings("{\"results\": [{" + keys + extra + "]}", "Spo2Settings.json", "iphone6",
                                          problem);
        EXPECT_EQ(problem, expected) << extra;
        EXPECT_EQ(row.has_value(), expected.empty()) << extra;
    }
}

TEST(SettingsFileTest, CameraRowsGiveEveryMode)
{
    const std::string modes = R"("exposureMode": 2, "whiteBalanceMode": 2, "focusMode": 1, "flashMode": 1)";
    std::string problem;
    const auto row = readCameraSettings(R"({"results": [{"iPhoneModel": "iphone6", )" + modes +
                                            R"(, "automaticallyEnablesLowLightBoostWhenAvailable": true}]})",
                                        "CameraSettings.json", "iphone6", problem);
    ASSERT_TRUE(row.has_value()) << problem;
    // The text says nothing of focusRangeRestriction; 1 is what it reads when left out.
    EXPECT_EQ(row->focusRangeRestriction, 1);
    EXPECT_TRUE(row->lowLightBoost);

    // The same modes without the low-light key, which is required. The whole file is one line
    // here, so the row's brace is at column 14.
    EXPECT_FALSE(readCameraSettings(R"({"results": [{"iPhoneModel": "iphone6", )" + modes + "}]}",
                                    "CameraSettings.json", "iphone6", problem));
    EXPECT_EQ(problem, "CameraSettings.json:1:14: row \"iphone6\" has no "
                       "\"automaticallyEnablesLowLightBoostWhenAvailable\"");
}

TEST(TuningFieldsTest, AppliedValuesChangeTheRowOnlyWhenAllFit)
{
    // Two keys are enough here, though a row in a file must also have
    // skipFramesBetweenMeasurements.
    HeartrateTuning row = heartrateTuningFrom({{"rawDataSize", 256}, {"TTValidPercent", 40}});
    // nullopt means the change was taken; `written` then holds the old and new keys together, with
    // rawDataSize replaced.
    EXPECT_EQ(applyValues(row, {{"rawDataSize", 192}, {"minimumRegularity", 0.7}}), std::nullopt);
    EXPECT_EQ(row.rawDataSize, 192);
    EXPECT_EQ(row.pulseRate.minimumRegularity, 0.7);
    EXPECT_EQ(row.written, nlohmann::json({{"rawDataSize", 192}, {"TTValidPercent", 40}, {"minimumRegularity", 0.7}}));

    // Both refused changes pair a good rawDataSize of 150 with one bad entry, so a row still at
    // 192 shows that no part of them stayed.
    EXPECT_EQ(applyValues(row, {{"rawDataSize", 150}, {"windowSize", 1}}), "unknown key \"windowSize\"");
    EXPECT_EQ(applyValues(row, {{"rawDataSize", 150}, {"agreeingEstimates", 0}}),
              "\"agreeingEstimates\" must be a whole number from 1 to 100");
    EXPECT_EQ(row.rawDataSize, 192) << "a refused change leaves the row as it was";
    // The grids have to be a list; this way of making a row reports a wrong value by throwing, not
    // through a returned text.
    EXPECT_THROW(spo2TuningFrom({{"grids", "6, 7"}}), std::invalid_argument);
}

} // namespace
} // namespace lumitra::tuning
