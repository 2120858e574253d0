#pragma once

#include <string>

namespace lumitra::support {

// What the application says about itself: its name, its short version
// ("2.1") and its build number. The feedback mail, the about screen and
// the what's-new pop-up show them.
struct ApplicationInfo {
    std::string name;
    std::string shortVersion;
    std::string build;

    // This build's facts; the run's context holds the ones in force (a test
    // may pretend to be another version there).
    static ApplicationInfo ofThisBuild();

    // The build number of a version "major.minor.patch": major * 10000 +
    // minor * 100 + patch, so that it grows with every release.
    static std::string buildNumberOf(const std::string& version);
};

} // namespace lumitra::support
