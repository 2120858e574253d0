/*
 * Checks the logging macros against the route in force: which lines reach its sinks, in what
 * wording, and that nothing is evaluated for lines that go nowhere. LogCapture and LogRoute
 * install a route for as long as they live, so scope decides where a line ends up.
 */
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
    // The increment is a probe: it would run if the macro evaluated its arguments before checking
    // the level.
    LUMITRA_DEBUG("skipping hr frame %i", ++evaluated);
    EXPECT_EQ(evaluated, 0);
    LUMITRA_INFO("Tapped Begin");
    LUMITRA_WARNING("frame dropped: %i, counter: %i", 1, 20);
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"Tapped Begin", "frame dropped: 1, counter: 20"}));
}

TEST(LogTest, LongLinesAreKeptWhole)
{
    testing::LogCapture log(LogLevel::Debug);
    // Long enough to show up a formatter that cuts lines at a small fixed buffer.
    const std::string longText(2000, 'x');
    LUMITRA_DEBUG("spo2 values: %s", longText.c_str());
    ASSERT_EQ(log->lines().size(), 1u);
    EXPECT_EQ(log->lines()[0], "spo2 values: " + longText);
}

TEST(LogTest, WithoutARouteNothingIsFormatted)
{
    // No capture is created here, so the test depends on no other route being alive.
    int evaluated = 0;
    LUMITRA_ERROR("write failed %i", ++evaluated);
    EXPECT_EQ(evaluated, 0);
}

// A route lasts as long as it lives; the one it replaced then gets the lines
// again, each of a route's sinks in turn.
TEST(LogTest, AnEndedRouteGivesTheLinesBackToTheOneBefore)
{
    testing::LogCapture outer(LogLevel::Warning);
    {
        auto first = std::make_shared<CapturingLogSink>();
        auto second = std::make_shared<CapturingLogSink>();
        const LogRoute inner(makeLogSinks({first, second}), LogLevel::Debug);
        LUMITRA_DEBUG("inner %i", 1);
        EXPECT_EQ(first->lines(), std::vector<std::string>{"inner 1"});
        EXPECT_EQ(second->lines(), std::vector<std::string>{"inner 1"});
    }
    // The inner route, which took Debug lines, ended with the block, so the Warning level applies
    // again and this line is dropped.
    LUMITRA_DEBUG("below the outer level");
    LUMITRA_WARNING("outer %i", 2);
    EXPECT_EQ(outer->lines(), std::vector<std::string>{"outer 2"});
}

TEST(LogTest, LevelNamesRoundTrip)
{
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        LogLevel parsed = LogLevel::Info;
        ASSERT_TRUE(parseLogLevel(logLevelName(level), parsed));
        EXPECT_EQ(parsed, level);
    }
    // A name that is not known must leave the caller's value alone.
    LogLevel untouched = LogLevel::Warning;
    EXPECT_FALSE(parseLogLevel("loud", untouched));
    EXPECT_EQ(untouched, LogLevel::Warning);
}

} // namespace
} // namespace lumitra::platform::foundation
