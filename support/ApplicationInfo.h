#pragma once

#include <optional>
#include <string>

namespace lumitra {

// What the application says about itself: its name, its short version
// ("2.1") and its build number. The feedback mail, the about screen and
// the what's-new pop-up show them.
struct ApplicationInfo {
    std::string name;
    std::string shortVersion;
    std::string build;

    // This build's facts, unless another set has been put in its place.
    static ApplicationInfo current();
    // Replaces the facts (a test pretending to be another version); nullopt
    // goes back to this build's.
    static void setCurrent(std::optional<ApplicationInfo> info);

    // The build number of a version "major.minor.patch": major * 10000 +
    // minor * 100 + patch, so that it grows with every release.
    static std::string buildNumberOf(const std::string& version);
};

} // namespace lumitra
