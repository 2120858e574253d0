/*
 * Gives one measurement its own place to store data: the constructor takes the defaults and picks
 * a path, the destructor hands the defaults back and removes what was stored.
 */
#include "evaluation/FreshDataDirectory.h"

#include <atomic>
#include <string>
#include <system_error>
#include <unistd.h>

namespace lumitra::evaluation {
namespace {

// Unique among the worker processes sharing the caller's folder.
std::string freshName()
{
    static std::atomic<unsigned long> made{0};
    // The process id tells processes apart and the atomic counter tells calls within one apart, as
    // in 4711-1 and 4711-2.
    return std::to_string(::getpid()) + "-" + std::to_string(++made);
}

} // namespace

FreshDataDirectory::FreshDataDirectory(const std::filesystem::path& inside, DefaultsRecycler* recycler)
    : recycler_(recycler),
      defaults_(recycler ? recycler->take() : history::UserDefaults::inMemory())
{
    if (inside.empty()) {
        own_ = std::make_unique<TemporaryFolder>("lumitra-evaluate");
        path_ = own_->path();
    } else {
        path_ = inside / freshName();
    }
}

FreshDataDirectory::~FreshDataDirectory()
{
    if (recycler_)
        recycler_->giveBack(std::move(defaults_));
    if (!own_) {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

} // namespace lumitra::evaluation
