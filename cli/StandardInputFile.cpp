/*
 * Copies standard input into a file inside a newly made temporary folder and deletes that folder
 * with the object. keep() sets folder_ and then file_, path() hands the file to a reader, and
 * named() takes its path out of the reader's messages. The destructor goes by folder_ alone, so a
 * half-written copy left by a failed keep() is removed too.
 */
#include "cli/StandardInputFile.h"

#include "platform/foundation/Translation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace lumitra::cli {

StandardInputFile::~StandardInputFile()
{
    // folder_ stays empty until mkdtemp has succeeded, so an object that kept nothing removes
    // nothing.
    if (folder_.empty())
        return;
    // With an error_code, remove_all reports a file system error there instead of throwing, which
    // a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool StandardInputFile::keep(std::string& error)
{
    // A folder only its owner may enter: what comes in may be a recording
    // of a person or their whole history.
    const std::string pattern = (std::filesystem::temp_directory_path() / "lumitra-input-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        error = withValues(_("standard input cannot be kept in %1: %2"), {std::filesystem::temp_directory_path().string(), std::strerror(errno)});
        return false;
    }
    // Set before the file is opened, so that each later return leaves the folder to the
    // destructor.
    folder_ = name.data();
    file_ = folder_ / "standard-input";
    const int descriptor = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = withValues(_("standard input cannot be kept in %1: %2"), {folder_.string(), std::strerror(errno)});
        return false;
    }
    char buffer[1 << 16];
    int failure = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = withValues(_("standard input cannot be read: %1"), {std::strerror(errno)});
            ::close(descriptor);
            return false;
        }
        if (got == 0)
            break;
        // write may take less than it is given: if it takes 40000 of 65536 bytes, the next pass
        // sends the other 25536 from buffer + 40000.
        for (ssize_t written = 0; written < got && failure == 0;) {
            const ssize_t result = ::write(descriptor, buffer + written, static_cast<size_t>(got - written));
            if (result < 0 && errno == EINTR)
                continue;
            // A result of 0 sets no errno and would repeat forever, so it counts as a full disk.
            if (result <= 0)
                failure = result < 0 ? errno : ENOSPC;
            else
                written += result;
        }
        if (failure != 0)
            break;
    }
    // close can still report a late write error; an earlier failure is kept, as it came first.
    if (::close(descriptor) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        error = withValues(_("standard input cannot be kept in %1: %2"), {folder_.string(), std::strerror(failure)});
        return false;
    }
    return true;
}

std::string StandardInputFile::named(std::string message) const
{
    const std::string own = file_.string();
    // find() matches an empty string at every position, so before keep() has set file_ the message
    // goes back as it came.
    if (own.empty())
        return message;
    for (size_t at = message.find(own); at != std::string::npos; at = message.find(own, at + 14))
        message.replace(at, own.size(), _("standard input"));
    return message;
}

} // namespace lumitra::cli
