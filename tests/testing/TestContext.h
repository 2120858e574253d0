#pragma once

#include "lifecycle/AppContext.h"
#include "testing/RunColourScheme.h"
#include "testing/TemporaryDataDirectory.h"

#include <memory>

namespace lumitra::testing {

struct TestDataFolder {
    TemporaryDataDirectory data;
};

// The run's context for one test: on a virtual clock unless given another
// queue, with a fresh data directory of its own that outlives what is
// opened in it, drawing in the run's colour scheme.
class TestContext : private TestDataFolder, public lifecycle::AppContext {
public:
    explicit TestContext(std::shared_ptr<platform::queue::MainQueue> queue = nullptr) : lifecycle::AppContext(std::move(queue))
    {
        setDataDirectory(data.path());
        colours().use(runColourScheme());
    }

};

} // namespace lumitra::testing
