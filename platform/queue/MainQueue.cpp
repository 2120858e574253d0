/*
 * Holds the application's main queue in a function-local static, created as a VirtualClockQueue on
 * first use; setMain() replaces it, and null installs a fresh virtual one.
 */
#include "platform/queue/MainQueue.h"

#include "platform/queue/VirtualClockQueue.h"

namespace lumitra {
namespace {
std::shared_ptr<MainQueue>& installed()
{
    static std::shared_ptr<MainQueue> queue = std::make_shared<VirtualClockQueue>();
    return queue;
}
} // namespace

MainQueue& MainQueue::main() { return *installed(); }

void MainQueue::setMain(std::shared_ptr<MainQueue> queue)
{
    installed() = queue ? std::move(queue) : std::make_shared<VirtualClockQueue>();
}

} // namespace lumitra
