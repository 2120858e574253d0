#include "platform/foundation/Log.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace lumitra::platform::foundation {
namespace {

TEST(LogTest, LinesBelowTheLevelAreNotEvenFormatted)
{
    testing::LogCapture log(LogLevel::Info);
    int evaluated = 0;
    LUMITRA_DEBUG("skipping hr frame %i", ++evaluated);
    EXPECT_EQ(evaluated, 0);
    LUMITRA_INFO("Tapped Begin");
    LUMITRA_WARNING("frame dropped: %i, counter: %i", 1, 20);
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"Tapped Begin", "frame dropped: 1, counter: 20"}));
}

TEST(LogTest, LongLinesAreKeptWhole)
{
    testing::LogCapture log(LogLevel::Debug);
    const std::string longText(2000, 'x');
    LUMITRA_DEBUG("spo2 values: %s", longText.c_str());
    ASSERT_EQ(log->lines().size(), 1u);
    EXPECT_EQ(log->lines()[0], "spo2 values: " + longText);
}

TEST(LogTest, LevelNamesRoundTrip)
{
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        LogLevel parsed = LogLevel::Info;
        ASSERT_TRUE(parseLogLevel(logLevelName(level), parsed));
        EXPECT_EQ(parsed, level);
    }
    LogLevel untouched = LogLevel::Warning;
    EXPECT_FALSE(parseLogLevel("loud", untouched));
    EXPECT_EQ(untouched, LogLevel::Warning);
}

} // namespace
} // namespace lumitra::platform::foundation
