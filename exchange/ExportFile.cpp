#include "exchange/ExportFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lumitra::exchange {

bool writeExportFile(const std::filesystem::path& file, std::string_view contents, std::string& error)
{
    const std::filesystem::path partial = file.string() + ".partial";
    const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t result = ::write(descriptor, contents.data() + written, contents.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            break;
        written += static_cast<size_t>(result);
    }
    const int writeErrno = errno;
    const bool complete = written == contents.size() && ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!complete || ::rename(partial.c_str(), file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(complete ? errno : writeErrno);
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

} // namespace lumitra::exchange
