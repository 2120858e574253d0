/*
 * Checks the text a console presenter prints for its alerts and when a waiting pop-up closes. A
 * virtual clock queue stands in for real time, so the tests move the countdown on by running the
 * queue instead of sleeping. The output goes to an in-memory stream and is compared as a whole
 * string.
 */
#include "platform/ui/ConsoleAlertPresenter.h"
#include "platform/queue/VirtualClockQueue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace lumitra::platform::ui {
namespace {

// Collects what the presenter prints.
class PrintedText {
public:
    PrintedText() : stream_(open_memstream(&buffer_, &size_)) {}
    ~PrintedText()
    {
        // Closing comes first: it still writes to the buffer, which open_memstream leaves to the
        // caller to free.
        std::fclose(stream_);
        std::free(buffer_);
    }
    std::FILE* stream() { return stream_; }
    std::string text()
    {
        // buffer_ and size_ are up to date only after a flush, and the next write may move the
        // buffer, hence the copy.
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }

private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    // Declared last so that the initialisers of buffer_ and size_ have run before open_memstream
    // receives their addresses.
    std::FILE* stream_;
};

TEST(ConsoleAlertPresenterTest, WaitingPopupCountsDownThenRunsItsAction)
{
    queue::VirtualClockQueue queue;
    PrintedText printed;
    ConsoleAlertPresenter presenter(queue, printed.stream());
    // -1 means not closed yet; the virtual clock gives the real value.
    queue::MainQueue::Duration closedAt{-1};
    PopupRequest waiting;
    waiting.kind = PopupKind::Waiting;
    waiting.title = "Starting ...";
    waiting.subtitle = "Cover the camera with your fingertip, a light behind it...";
    waiting.durationSeconds = 2.0;
    waiting.onDismiss = [&] { closedAt = queue.now(); };
    presenter.showPopup(std::move(waiting));

    // Stops 10 ms short of the 2 seconds to show that the pop-up does not close early.
    queue.runUntil(queue::secondsToDuration(1.99));
    EXPECT_EQ(closedAt.count(), -1);
    queue.run();
    EXPECT_EQ(closedAt, queue::secondsToDuration(2.0));
    EXPECT_EQ(printed.text(), "Starting ...: Cover the camera with your fingertip, a light behind it...\n  2 ...\n  1 ...\n");
}

TEST(ConsoleAlertPresenterTest, QuietPresenterStillClosesWaitingPopups)
{
    queue::VirtualClockQueue queue;
    // A null stream turns printing off, but the closing timer must still run.
    ConsoleAlertPresenter presenter(queue, nullptr);
    bool closed = false;
    PopupRequest waiting;
    waiting.kind = PopupKind::Waiting;
    waiting.durationSeconds = 0.5;
    waiting.onDismiss = [&] { closed = true; };
    presenter.showPopup(std::move(waiting));
    queue.run();
    EXPECT_TRUE(closed);
}

TEST(ConsoleAlertPresenterTest, OtherAlertsPrintTitleAndText)
{
    queue::VirtualClockQueue queue;
    PrintedText printed;
    ConsoleAlertPresenter presenter(queue, printed.stream());
    // With an empty title no colon is printed after the message.
    presenter.showOkAlert("Torch not found or not supported by this device.", "");
    PopupRequest warning;
    warning.kind = PopupKind::Warning;
    warning.title = "Got problems?";
    warning.subtitle = "Remove your finger.";
    presenter.showPopup(std::move(warning));
    EXPECT_EQ(printed.text(), "Torch not found or not supported by this device.\nGot problems?: Remove your finger.\n");
}

} // namespace
} // namespace lumitra::platform::ui
