#include "evaluation/FreshDataDirectory.h"

#include "history/UserDefaults.h"
#include "platform/store/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace lumitra {

FreshDataDirectory::FreshDataDirectory() : previous_(DataDirectory::path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumitra-evaluate-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("cannot make a fresh data directory", pattern,
                                                std::error_code(errno, std::generic_category()));
    path_ = pattern;
    DataDirectory::setOverride(path_);
    UserDefaults::resetStandardUserDefaults();
}

FreshDataDirectory::~FreshDataDirectory()
{
    UserDefaults::resetStandardUserDefaults();
    DataDirectory::setOverride(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace lumitra
