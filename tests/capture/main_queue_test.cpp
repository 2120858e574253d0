/*
 * Tests the virtual clock that the capture tests run on, and the timing rule for camera frames.
 * Events run in order of due time, and at equal times timers go before camera frames and earlier
 * posts before later ones. The clock moves to an event's due time and stands still while it runs,
 * so delays posted from inside count from that moment. The last test joins both parts by streaming
 * a synthetic device through the queue and comparing every delivery time with the rule.
 */
#include "platform/media/FrameTiming.h"
#include "platform/camera/SyntheticCaptureDevice.h"
#include "platform/queue/VirtualClockQueue.h"
#include "testing/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace lumitra::capture {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(VirtualClockQueue, RunsByDueTimeThenTimersBeforeFramesThenPostingOrder)
{
    platform::queue::VirtualClockQueue queue;
    std::vector<std::string> order;
    // Copies the name into the event, which runs after the argument is gone, but refers to the
    // shared order list.
    const auto note = [&](std::string name) { return [&order, name] { order.push_back(name); }; };
    queue.postAfter(milliseconds(20), note("frame at 20"), platform::queue::EventKind::CameraFrame);
    queue.postAfter(milliseconds(20), note("timer at 20"));
    queue.postAfter(milliseconds(10), note("first at 10"));
    queue.postAfter(milliseconds(10), note("second at 10"));
    queue.post(note("now"), platform::queue::EventKind::CameraFrame);
    // Posted last and yet expected first: it is a timer, while the event called now is posted as a
    // camera frame.
    queue.postAfter(microseconds(-5), note("negative delay"));
    queue.run();
    EXPECT_EQ(order, (std::vector<std::string>{"negative delay", "now", "first at 10", "second at 10", "timer at 20",
                                               "frame at 20"}));
    EXPECT_EQ(queue.now(), milliseconds(20));
    EXPECT_TRUE(queue.empty());
}

TEST(VirtualClockQueue, TimeStandsStillInsideAnEventAndDelaysCountFromIt)
{
    platform::queue::VirtualClockQueue queue;
    std::vector<microseconds> seen;
    queue.postAfter(milliseconds(20), [&] {
        seen.push_back(queue.now());
        queue.postAfter(milliseconds(20), [&] { seen.push_back(queue.now()); });
        // Posted "now" from inside an event: after this one, before anything later.
        queue.post([&] { seen.push_back(queue.now()); });
    });
    queue.postAfter(milliseconds(30), [&] { seen.push_back(queue.now()); });
    queue.run();
    // The event at 20 posts one for 20 + 20 = 40 and one for now. The latter runs at 20, ahead of
    // the event already waiting at 30.
    EXPECT_EQ(seen, (std::vector<microseconds>{milliseconds(20), milliseconds(20), milliseconds(30), milliseconds(40)}));
}

TEST(VirtualClockQueue, DurationsBeyondAnySensibleRangeSaturateInsteadOfOverflowing)
{
    // A thousand years of 365.25 days in microseconds: 31557600 seconds a year, times 1000, times
    // 1000000. Converting a double beyond the integer range is undefined in C++, so larger values
    // stop here and NaN becomes zero.
    constexpr auto kMillennium = platform::queue::MainQueue::Duration(31557600000000000);
    EXPECT_EQ(platform::queue::secondsToDuration(1.5), platform::queue::MainQueue::Duration(1500000));
    EXPECT_EQ(platform::queue::secondsToDuration(1e300), kMillennium);
    EXPECT_EQ(platform::queue::secondsToDuration(std::numeric_limits<double>::infinity()), kMillennium);
    EXPECT_EQ(platform::queue::secondsToDuration(-1e300), -kMillennium);
    EXPECT_EQ(platform::queue::secondsToDuration(std::numeric_limits<double>::quiet_NaN()), platform::queue::MainQueue::Duration(0));
    // a delay that far away still orders after everything else
    platform::queue::VirtualClockQueue queue;
    std::vector<int> order;
    // Posted first so that posting order cannot give the expected result; the saturated due time
    // has to sort after one second.
    queue.postAfter(platform::queue::secondsToDuration(1e300), [&] { order.push_back(2); });
    queue.postAfter(platform::queue::secondsToDuration(1), [&] { order.push_back(1); });
    queue.run();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(VirtualClockQueue, RunUntilStopsAtTheTimeAndStopEndsRun)
{
    platform::queue::VirtualClockQueue queue;
    int ran = 0;
    for (int i = 1; i <= 5; ++i)
        queue.postAfter(milliseconds(100 * i), [&] { ++ran; });
    // The events at 100 and 200 run, and the clock then goes on to 250 although nothing is due
    // there.
    queue.runUntil(milliseconds(250));
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(queue.now(), milliseconds(250));
    queue.postAfter(milliseconds(0), [&] { queue.stop(); });
    queue.run();
    EXPECT_EQ(ran, 2) << "stop() ends run() after the stopping event";
    // A stop ends one run and does not last: the events at 300, 400 and 500 are still queued and
    // run now.
    queue.run();
    EXPECT_EQ(ran, 5);
}

TEST(FrameTiming, FrameKIsDueAtKPlusOneFifteenthsOfASecond)
{
    // Frame 0 is due after 1000000 / 15 = 66666.67 microseconds, truncated. Each offset is worked
    // out from the frame number; adding 66666 for 900 frames would end 600 microseconds short of
    // the full minute.
    EXPECT_EQ(platform::media::FrameTiming::frameOffset(0), microseconds(66666));
    EXPECT_EQ(platform::media::FrameTiming::frameOffset(1), microseconds(133333));
    EXPECT_EQ(platform::media::FrameTiming::frameOffset(14), microseconds(1000000));
    EXPECT_EQ(platform::media::FrameTiming::frameOffset(899), microseconds(60000000));
}

TEST(FrameTiming, ASourceStartedLateStillDeliversAtTheRuleWithoutDrift)
{
    platform::queue::VirtualClockQueue queue;
    // Starting away from zero shows that frame times count from the start of the stream and not
    // from the clock's origin.
    queue.runUntil(milliseconds(1234));
    platform::camera::SyntheticCaptureDevice device(platform::camera::FingertipParameters{}, 60.0);
    testing::CollectingFrameSink sink(queue);
    std::string error;
    ASSERT_TRUE(device.startStream({16, 16}, queue, sink, error)) << error;
    queue.run();
    // Sixty seconds at 15 frames a second make 900 frames. The loop then compares exact times, so
    // a rounding error that builds up would show.
    ASSERT_EQ(sink.delivered.size(), 900u);
    for (std::size_t k = 0; k < sink.delivered.size(); ++k)
        ASSERT_EQ(sink.delivered[k].time, milliseconds(1234) + platform::media::FrameTiming::frameOffset(static_cast<std::int64_t>(k)))
            << "frame " << k;
}

} // namespace
} // namespace lumitra::capture
