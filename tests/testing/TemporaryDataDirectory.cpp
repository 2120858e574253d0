#include "testing/TemporaryDataDirectory.h"

#include "history/UserDefaults.h"
#include "platform/store/DataDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace lumitra::testing {

TemporaryDataDirectory::TemporaryDataDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumitra-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    DataDirectory::setOverride(path_);
    UserDefaults::resetStandardUserDefaults();
}

TemporaryDataDirectory::~TemporaryDataDirectory()
{
    UserDefaults::resetStandardUserDefaults();
    DataDirectory::setOverride(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TemporaryDataDirectory::restart() const { UserDefaults::resetStandardUserDefaults(); }

} // namespace lumitra::testing
