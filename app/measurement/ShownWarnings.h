#pragma once

#include <set>
#include <string>

namespace lumitra::app {

// The warnings the user has already been shown this run. A screen rebuilt
// for a new colour scheme reads the same problems again; it must not say
// them twice.
class ShownWarnings {
public:
    // True the first time `warning` is offered, when it is to be shown;
    // false ever after.
    bool firstShowing(const std::string& warning) { return shown_.insert(warning).second; }

private:
    std::set<std::string> shown_;
};

} // namespace lumitra::app
