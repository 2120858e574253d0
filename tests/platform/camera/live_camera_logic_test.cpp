/*
 * Exercises the parts of live capture that need no camera: handing over frames between threads,
 * and choosing a capture format. The mailbox holds one frame at most, and a newer one replaces it
 * and adds to the dropped count handed out with the next delivery.
 */
#include "platform/camera/CaptureFormatChoice.h"
#include "platform/camera/LatestFrameMailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace lumitra::platform::camera {
namespace {

TEST(LatestFrameMailbox, KeepsTheNewestFrameAndCountsTheReplacedOnesAsDropped)
{
    LatestFrameMailbox<int> mailbox;
    EXPECT_TRUE(mailbox.put(1)) << "the first frame schedules a delivery";
    EXPECT_FALSE(mailbox.put(2)) << "one is already scheduled";
    EXPECT_FALSE(mailbox.put(3));
    auto delivery = mailbox.take();
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->frame, 3);
    // Frames 1 and 2 were both replaced before the take, hence two drops.
    EXPECT_EQ(delivery->droppedBefore, 2);
    EXPECT_FALSE(mailbox.take()) << "nothing waits after a delivery";

    EXPECT_TRUE(mailbox.put(4)) << "after a delivery the next frame schedules again";
    mailbox.clear();
    EXPECT_FALSE(mailbox.take());
}

TEST(LatestFrameMailbox, EveryFrameFromAnotherThreadIsDeliveredOrDropped)
{
    LatestFrameMailbox<int> mailbox;
    constexpr int kFrames = 20000;
    std::atomic<int> scheduled{0};
    std::thread camera([&] {
        for (int i = 0; i < kFrames; ++i)
            if (mailbox.put(i))
                ++scheduled;
    });
    std::int64_t delivered = 0, dropped = 0;
    // Starts below frame 0 so that the strict ordering check also holds for the first delivery.
    int last = -1;
    while (true) {
        if (auto delivery = mailbox.take()) {
            EXPECT_GT(delivery->frame, last);
            last = delivery->frame;
            ++delivered;
            dropped += delivery->droppedBefore;
        } else if (last == kFrames - 1) {
            // The loop is sure to end: nothing follows the last frame, so it cannot be replaced
            // and is eventually taken.
            break;
        }
    }
    camera.join();
    // If frame 0 and then frame 3 were taken, two deliveries and two drops would account for the
    // four frames.
    EXPECT_EQ(delivered + dropped, kFrames);
}

TEST(CaptureFormatChoice, PicksTheSmallestFormatCoveringTheLowPresetAtFifteenFps)
{
    struct Case {
        const char* what;
        std::vector<CaptureFormatOption> options;
        std::optional<std::size_t> chosen;
    };
    // Options give width, height, lowest and highest frame rate. Covering the size counts before
    // speed: 640 by 480 at 7.5 beats 160 by 120 at 30. The expected index is never 0, so simply
    // taking the first option fails.
    const std::vector<Case> cases = {
        {"none", {}, std::nullopt},
        {"smallest covering", {{1280, 720, 5, 30}, {320, 240, 5, 30}, {640, 480, 5, 30}}, 1},
        {"exact size", {{176, 144, 5, 30}, {192, 144, 5, 30}, {320, 240, 5, 30}}, 1},
        {"covering but too slow loses to covering and fast", {{320, 240, 1, 10}, {640, 480, 5, 30}}, 1},
        {"all too small: the largest", {{160, 120, 5, 30}, {176, 144, 5, 30}}, 1},
        {"covering slow beats too small fast", {{160, 120, 5, 30}, {640, 480, 1, 7.5f}}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseCaptureFormat(c.options, frameSizeOf(SessionPreset::Low)), c.chosen) << c.what;
}

} // namespace
} // namespace lumitra::platform::camera
