/*
 * Makes a uniquely named folder on construction and deletes its whole tree on destruction.
 */
#include "evaluation/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace lumitra::evaluation {

TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    // mkdtemp replaces the X's in this buffer, so path_ is set only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace lumitra::evaluation
