/*
 * Opens the folder itself and takes an exclusive flock on the descriptor; closing it in the
 * destructor releases the lock.
 */
#include "platform/store/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace lumitra::platform::store {

FolderLock::FolderLock(const std::filesystem::path& folder, std::nothrow_t)
{
    const auto path = folder.empty() ? std::filesystem::path(".") : folder;
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0)
        return;
    // The call waits while another holder has the lock. A signal can interrupt that wait, so EINTR
    // leads to another try.
    while (::flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FolderLock::FolderLock(const std::filesystem::path& folder) : FolderLock(folder, std::nothrow)
{
    if (!held())
        throw std::filesystem::filesystem_error("cannot open the folder", folder,
                                                std::error_code(errno, std::generic_category()));
}

FolderLock::~FolderLock()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

} // namespace lumitra::platform::store
