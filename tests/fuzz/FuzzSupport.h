#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::fuzz {

// A broken invariant: says which and aborts, so both libFuzzer and the replay test report the input.
[[noreturn]] void fail(const char* what, std::string_view detail = {});

inline std::string bytesOf(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A message for the terminal must hold no control character, whatever the input held.
void expectPrintable(const std::string& message, std::string_view prefix);

// A folder of the process's own, made once (in memory when /dev/shm is
// there) and installed as the data directory.
const std::filesystem::path& scratchDirectory();
// The user defaults of the scratch directory, opened once: the inputs of a
// process share them, as launches share a user's.
history::UserDefaults& scratchDefaults();

} // namespace lumitra::fuzz
