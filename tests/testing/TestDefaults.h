#pragma once

#include "history/UserDefaults.h"
#include "testing/TemporaryDataDirectory.h"

#include <memory>

namespace lumitra::testing {

// The user defaults of a fresh data directory of their own, opened on
// first use as the application opens them.
class TestDefaults {
public:
    history::UserDefaults& operator*() const { return opened(); }
    history::UserDefaults* operator->() const { return &opened(); }
    const TemporaryDataDirectory& data() const { return data_; }
    std::filesystem::path file() const { return data_.defaultsFile(); }

    // Closes them; the next use opens them again, as after a restart.
    void restart() { defaults_.reset(); }

private:
    history::UserDefaults& opened() const
    {
        if (!defaults_)
            defaults_ = history::UserDefaults::openIn(data_.path());
        return *defaults_;
    }

    TemporaryDataDirectory data_;
    mutable std::unique_ptr<history::UserDefaults> defaults_;
};

} // namespace lumitra::testing
