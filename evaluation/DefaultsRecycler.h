#pragma once

#include "history/UserDefaults.h"

#include <memory>

namespace lumitra::evaluation {

// User defaults in memory for one measurement after another: a store given
// back is emptied and is the next one taken, its connection and compiled
// statements ready; it holds nothing, as a new one would (its tables have no
// row ids to go on counting). Each worker process has its own.
class DefaultsRecycler {
public:
    std::unique_ptr<history::UserDefaults> take();
    void giveBack(std::unique_ptr<history::UserDefaults> defaults);

private:
    std::unique_ptr<history::UserDefaults> spare_;
};

} // namespace lumitra::evaluation
