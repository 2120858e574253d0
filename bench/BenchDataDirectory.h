#pragma once

#include "history/UserDefaults.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace lumitra::bench {

// A fresh data directory on the disk the benchmark runs on (LUMITRA_BENCH_DIR
// or the temporary folder), so appends pay for real durable commits.
class BenchDataDirectory {
public:
    BenchDataDirectory()
    {
        const char* base = std::getenv("LUMITRA_BENCH_DIR");
        std::string pattern =
            ((base && *base) ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
            "lumitra-bench-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~BenchDataDirectory()
    {
        defaults_.reset();
        std::filesystem::remove_all(path_);
    }

    const std::filesystem::path& path() const { return path_; }
    // Its user defaults, opened on first use.
    history::UserDefaults& defaults()
    {
        if (!defaults_)
            defaults_ = history::UserDefaults::openIn(path_);
        return *defaults_;
    }

private:
    std::filesystem::path path_;
    std::unique_ptr<history::UserDefaults> defaults_;
};

} // namespace lumitra::bench
