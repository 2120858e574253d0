/*
 * Gathers pieces of text in memory and passes them to a file descriptor, which belongs either to a
 * companion file or to the target itself. The constructor makes that choice, and the later steps
 * follow it through `direct_`. The first error number is kept in `errno_`, and once it is set
 * writing stops and commit() cannot succeed. Callers write any number of pieces and then call
 * commit() once, as the last gathered bytes go out only there.
 */
#include "exchange/ExportFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumitra::exchange {

ExportFile::ExportFile(std::filesystem::path file) : file_(std::move(file)), partial_(file_.string() + ".partial")
{
    struct stat status {};
    if (::stat(file_.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        direct_ = true;
        descriptor_ = ::open(file_.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor_ < 0)
            fail(errno);
        return;
    }
    descriptor_ = ::open(partial_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor_ < 0) {
        fail(errno);
        return;
    }
    // Also when a companion file left behind by another run had a wider mode.
    ::fchmod(descriptor_, 0600);
}

ExportFile::~ExportFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    if (!committed_ && !direct_)
        ::unlink(partial_.c_str());
}

void ExportFile::fail(int number)
{
    // Zero means no failure in `errno_`, so a failure without a number is stored as EIO.
    if (errno_ == 0)
        errno_ = number == 0 ? EIO : number;
}

namespace {
constexpr size_t kGathered = 1 << 16;
} // namespace

bool ExportFile::write(std::string_view piece)
{
    if (errno_ != 0)
        return false;
    // With 60000 bytes pending, a piece of 10000 would pass 65536: the pending bytes go out first,
    // and the piece starts the next batch. A piece of 100000 is then written directly, still in
    // order.
    if (pending_.size() + piece.size() <= kGathered) {
        if (pending_.capacity() < kGathered)
            pending_.reserve(kGathered);
        pending_ += piece;
        return true;
    }
    if (!writeOut(pending_))
        return false;
    pending_.clear();
    if (piece.size() <= kGathered) {
        pending_ += piece;
        return true;
    }
    return writeOut(piece);
}

bool ExportFile::writeOut(std::string_view piece)
{
    if (errno_ != 0)
        return false;
    while (!piece.empty()) {
        const ssize_t result = ::write(descriptor_, piece.data(), piece.size());
        if (result < 0 && errno == EINTR)
            continue;
        // A result of zero makes no progress and would repeat the loop forever, so it counts as a
        // full disk.
        if (result <= 0) {
            fail(result < 0 ? errno : ENOSPC);
            return false;
        }
        piece.remove_prefix(static_cast<size_t>(result));
        written_ += static_cast<std::uint64_t>(result);
    }
    // A long export starts its way to the disk as it goes, so that the
    // sync at the end has little left to wait for.
    constexpr std::uint64_t kStartedEvery = 8u << 20;
    if (!direct_ && written_ - started_ >= kStartedEvery) {
        ::sync_file_range(descriptor_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                          SYNC_FILE_RANGE_WRITE);
        started_ = written_;
    }
    return true;
}

bool ExportFile::good(std::string& problem) const
{
    if (errno_ == 0)
        return true;
    problem = "cannot write " + file_.string() + ": " + std::strerror(errno_);
    return false;
}

bool ExportFile::commit(std::string& error)
{
    if (errno_ == 0 && writeOut(pending_))
        pending_.clear();
    // A pipe or a device has nothing to sync, and is not replaced.
    if (errno_ == 0 && !direct_ && ::fsync(descriptor_) != 0)
        fail(errno);
    if (descriptor_ >= 0 && ::close(descriptor_) != 0)
        fail(errno);
    // Cleared even when close failed, so that the destructor does not close the number again.
    descriptor_ = -1;
    if (errno_ == 0 && !direct_ && ::rename(partial_.c_str(), file_.c_str()) != 0)
        fail(errno);
    if (!good(error))
        return false;
    committed_ = true;
    return true;
}

bool writeExportFile(const std::filesystem::path& file, std::string_view contents, std::string& error)
{
    ExportFile exported(file);
    // The result can be ignored: commit() reports a failure kept from here.
    exported.write(contents);
    return exported.commit(error);
}

} // namespace lumitra::exchange
