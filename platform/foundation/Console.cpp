/*
 * Sends lines to standard output or to a replacement function, under one mutex that keeps lines
 * whole.
 */
#include "platform/foundation/Console.h"

#include <cstdio>

namespace lumitra::platform::foundation {

void Console::print(std::string_view line)
{
    // Held while output_ runs, so that function must not call back into this console: the mutex is
    // not recursive.
    std::lock_guard lock(mutex_);
    if (output_) {
        output_(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Console::setOutput(std::function<void(std::string_view line)> output)
{
    std::lock_guard lock(mutex_);
    output_ = std::move(output);
}

} // namespace lumitra::platform::foundation
