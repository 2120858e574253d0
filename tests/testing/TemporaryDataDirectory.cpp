/*
 * Creates a uniquely named folder on construction and deletes it with its contents on destruction.
 */
#include "testing/TemporaryDataDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace lumitra::testing {

TemporaryDataDirectory::TemporaryDataDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumitra-test-XXXXXX").string();
    // Replaces the X characters in place, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TemporaryDataDirectory::~TemporaryDataDirectory()
{
    // Taking an error code keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace lumitra::testing
