#include "cli/NearMiss.h"

#include <gtest/gtest.h>

namespace lumitra::cli {
namespace {

TEST(NearMiss, NamesTheOneCloseCandidateOnly)
{
    const std::vector<std::string> commands{"measure", "history", "health", "chart", "evaluate", "settings", "synth"};
    const std::vector<std::string> options{"--video", "--trace", "--rate", "--hr", "--json", "--csv", "--plot"};
    struct Case {
        const char* given;
        const std::vector<std::string>& candidates;
        std::optional<std::string> expected;
    };
    for (const auto& [given, candidates, expected] : std::vector<Case>{
             {"mesure", commands, "measure"},   // a letter missing
             {"measrue", commands, "measure"},  // two swapped
             {"historyy", commands, "history"}, // one extra
             {"evalute", commands, "evaluate"},
             {"sythn", commands, "synth"},
             {"--vidoe", options, "--video"},
             {"-video", options, "--video"},    // one dash too few
             {"--jsno", options, "--json"},
             {"measure", commands, std::nullopt}, // nothing mistyped
             {"frobnicate", commands, std::nullopt},
             {"heal", commands, std::nullopt},    // two edits in a short name is too far
             {"--rat", options, "--rate"},
             {"--hx", options, "--hr"},
             {"x", commands, std::nullopt}, // one letter is close to anything
         }) {
        EXPECT_EQ(nearMiss(given, candidates), expected) << given;
    }
    // Two candidates as close: neither is named.
    EXPECT_EQ(nearMiss("--cvs", std::vector<std::string>{"--csv", "--cvx"}), std::nullopt);
    EXPECT_EQ(didYouMean("mesure", commands), "; did you mean 'measure'?");
    EXPECT_EQ(didYouMean("zzz", commands), "");
}

} // namespace
} // namespace lumitra::cli
