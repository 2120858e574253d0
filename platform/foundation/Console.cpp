#include "platform/foundation/Console.h"

#include <cstdio>
#include <mutex>

namespace lumitra::platform::foundation {
namespace {

struct ConsoleState {
    std::mutex mutex;
    std::function<void(std::string_view)> output;
};

ConsoleState& state()
{
    // Never destroyed: worker threads may still print while the process exits.
    static ConsoleState* instance = new ConsoleState;
    return *instance;
}

} // namespace

void Console::print(std::string_view line)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.output) {
        s.output(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Console::setOutput(std::function<void(std::string_view line)> output)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.output = std::move(output);
}

} // namespace lumitra::platform::foundation
