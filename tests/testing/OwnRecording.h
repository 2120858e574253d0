#pragma once

// A video of the user's own fingertip at 72 bpm, as `lumitra synth` writes
// one: what a test measures when it needs a stored record from a whole run
// (the bundled sample's measurements are never stored).
#include "testing/ProcessRunner.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace lumitra::testing {

inline void writeOwnRecording(const std::filesystem::path& file, int seconds = 45)
{
    const auto made = runProcess({LUMITRA_CLI_BINARY, "synth", "--seconds", std::to_string(seconds), "-o", file.string(),
                                  "--data-dir", (file.parent_path() / "synth-data").string()});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
}

} // namespace lumitra::testing
