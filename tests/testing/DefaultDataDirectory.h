#pragma once

#include "testing/TemporaryDataDirectory.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace lumitra::testing {

// A fresh data directory standing in for the user's own: for as long as it
// lives it is where a run that chose no folder keeps its data
// (LUMITRA_DATA_DIR), so that a test can see that nothing went there.
class DefaultDataDirectory {
public:
    DefaultDataDirectory()
    {
        if (const char* before = std::getenv("LUMITRA_DATA_DIR"))
            before_ = before;
        ::setenv("LUMITRA_DATA_DIR", data_.path().c_str(), 1);
    }
    ~DefaultDataDirectory()
    {
        if (before_)
            ::setenv("LUMITRA_DATA_DIR", before_->c_str(), 1);
        else
            ::unsetenv("LUMITRA_DATA_DIR");
    }
    DefaultDataDirectory(const DefaultDataDirectory&) = delete;
    DefaultDataDirectory& operator=(const DefaultDataDirectory&) = delete;

    const std::filesystem::path& path() const { return data_.path(); }
    std::filesystem::path defaultsFile() const { return data_.defaultsFile(); }

private:
    TemporaryDataDirectory data_;
    std::optional<std::string> before_;
};

} // namespace lumitra::testing
