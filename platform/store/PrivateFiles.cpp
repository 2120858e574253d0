/*
 * Creates folders and files that only their owner may use, and narrows existing ones that group or
 * others can reach. A new entry gets its narrow mode in the creating call itself, so it is never
 * briefly open to others. An existing one is examined first and changed only when needed.
 */
#include "platform/store/PrivateFiles.h"

#include "platform/foundation/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lumitra::platform::store {
namespace {

constexpr mode_t kOthersMayUse = S_IRWXG | S_IRWXO;

} // namespace

void makePrivateFolder(const std::filesystem::path& folder)
{
    if (folder.has_parent_path() && !folder.parent_path().empty())
        std::filesystem::create_directories(folder.parent_path());
    // An existing entry passes here because the stat below decides whether it is a folder.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::filesystem::filesystem_error("cannot make the folder", folder, std::error_code(errno, std::generic_category()));
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw std::filesystem::filesystem_error("cannot make the folder", folder, std::make_error_code(std::errc::not_a_directory));
    if ((status.st_mode & kOthersMayUse) == 0)
        return;
    if (::chmod(folder.c_str(), 0700) == 0)
        LUMITRA_WARNING("The data folder %s could be read by other users of this computer; it is now yours alone",
                        folder.c_str());
    else
        LUMITRA_WARNING("The data folder %s can be read by other users of this computer and cannot be made private: %s",
                        folder.c_str(), std::strerror(errno));
}

void makePrivateFile(const std::filesystem::path& file)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;
    struct stat status {};
    // Masking keeps the owner's bits: 0644 becomes 0600, 0755 becomes 0700. Working on the
    // descriptor ensures that the file examined is the file changed.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & kOthersMayUse) != 0)
        ::fchmod(descriptor, status.st_mode & ~kOthersMayUse & 07777);
    ::close(descriptor);
}

} // namespace lumitra::platform::store
