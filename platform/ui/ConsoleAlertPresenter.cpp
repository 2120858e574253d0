/*
 * Prints alerts as lines of text and takes over the closing that a user would do. Popups other
 * than timed waiting ones run onDismiss before showPopup returns; a timed one posts its countdown
 * and its closing to the main queue and returns at once.
 */
#include "platform/ui/ConsoleAlertPresenter.h"

#include "platform/queue/MainQueue.h"

#include <cmath>
#include <memory>

namespace lumitra::platform::ui {

ConsoleAlertPresenter::ConsoleAlertPresenter(queue::MainQueue& queue, std::FILE* stream) : queue_(queue), stream_(stream) {}

void ConsoleAlertPresenter::print(const std::string& title, const std::string& text) const
{
    if (stream_ == nullptr)
        return;
    if (title.empty())
        std::fprintf(stream_, "%s\n", text.c_str());
    else
        std::fprintf(stream_, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stream_);
}

void ConsoleAlertPresenter::showOkAlert(const std::string& message, const std::string& title) { print(title, message); }

void ConsoleAlertPresenter::showPopup(PopupRequest request)
{
    print(request.title, request.subtitle);
    if (request.kind != PopupKind::Waiting || request.durationSeconds <= 0.0) {
        if (request.onDismiss)
            request.onDismiss();
        return;
    }
    // One line a second counting down, then the pop-up closes.
    const int seconds = static_cast<int>(std::ceil(request.durationSeconds));
    // For 2.5 seconds this posts "3" at once, "2" after one second and "1" after two; the closing
    // follows at 2.5.
    for (int remaining = seconds; remaining > 0 && stream_ != nullptr; --remaining) {
        // Captures the stream instead of the presenter, so the stream has to stay open until the
        // last line is printed.
        queue_.postAfter(queue::secondsToDuration(seconds - remaining), [stream = stream_, remaining] {
            std::fprintf(stream, "  %d ...\n", remaining);
            std::fflush(stream);
        });
    }
    // Copies of the queued task share this one callback.
    auto onDismiss = std::make_shared<std::function<void()>>(std::move(request.onDismiss));
    queue_.postAfter(queue::secondsToDuration(request.durationSeconds), [onDismiss] {
        if (*onDismiss)
            (*onDismiss)();
    });
}

} // namespace lumitra::platform::ui
