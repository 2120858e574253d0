#pragma once

#include "evaluation/DefaultsRecycler.h"
#include "evaluation/TemporaryFolder.h"
#include "history/UserDefaults.h"
#include "support/RatingPrompt.h"

#include <filesystem>
#include <memory>

namespace lumitra::evaluation {

// A new, empty data directory with fresh user defaults in memory (from
// `recycler` when given) and the rating prompt counting there, for as long
// as the object lives; afterwards it is removed with everything stored in
// it. It is a new folder of its own under the system's
// temporary folder, or, given `inside` (a private folder of the caller's), a
// new name there that becomes a folder only when something is stored in it:
// making and removing a folder per measurement costs more than the
// measurement and serialises parallel workers on the parent folder. Throws
// std::filesystem::filesystem_error when no folder can be made.
class FreshDataDirectory {
public:
    explicit FreshDataDirectory(const std::filesystem::path& inside = {}, DefaultsRecycler* recycler = nullptr);
    ~FreshDataDirectory();
    FreshDataDirectory(const FreshDataDirectory&) = delete;
    FreshDataDirectory& operator=(const FreshDataDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    history::UserDefaults& defaults() { return *defaults_; }
    support::RatingPrompt& ratingPrompt() { return ratingPrompt_; }

private:
    std::unique_ptr<TemporaryFolder> own_;
    std::filesystem::path path_;
    DefaultsRecycler* recycler_;
    // The defaults (history included) need not outlive the measurement, so
    // they pay no file or disk sync.
    std::unique_ptr<history::UserDefaults> defaults_;
    // The rating prompt's days go by the system's clock.
    platform::foundation::Clock clock_;
    support::RatingPrompt ratingPrompt_{*defaults_, clock_};
};

} // namespace lumitra::evaluation
