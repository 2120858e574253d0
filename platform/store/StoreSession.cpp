/*
 * Decides whether a store needs its pages checked, from two kinds of small files beside it: a
 * record of the files' state at a clean close, and one locked mark per session. The constructor
 * takes a mark and compares, knownSound clears stale marks once the store is accepted, and closed
 * removes the mark and may renew the record. The kernel releases a dead process's flock, which is
 * how a stale mark is told from a live one.
 */
#include "platform/store/StoreSession.h"
#include "platform/store/PrivateFiles.h"

#include "platform/store/FolderLock.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumitra::platform::store {
namespace {

std::string describeFile(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return "-";
    return std::to_string(status.st_dev) + " " + std::to_string(status.st_ino) + " " +
           std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec);
}

// The text is compared as a whole and never parsed. A file that cannot be looked up appears as
// "-", so a journal's appearing or vanishing changes the state too.
std::string stateOf(const std::filesystem::path& store)
{
    std::ostringstream text;
    text << "lumitra " << LUMITRA_VERSION << " sqlite " << sqlite3_libversion() << "\n"
         << "database " << describeFile(store) << "\n"
         << "journal " << describeFile(store.string() + "-wal") << "\n";
    return text.str();
}

// A missing record reads as empty, which never equals stateOf's text and so leads to a check.
std::string readRecord(const std::filesystem::path& store)
{
    std::ifstream in(StoreSession::recordOf(store), std::ios::binary);
    return in ? std::string((std::istreambuf_iterator<char>(in)), {}) : std::string();
}

void writeRecord(const std::filesystem::path& store, const std::string& state)
{
    const auto record = StoreSession::recordOf(store);
    const auto partial = std::filesystem::path(record.string() + "." + std::to_string(::getpid()));
    std::error_code failed;
    {
        makePrivateFile(partial);
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << state;
        if (!out.flush()) {
            std::filesystem::remove(partial, failed);
            return;
        }
    }
    // A reader sees the old record or the new one, never half of one.
    std::filesystem::rename(partial, record, failed);
    if (failed)
        std::filesystem::remove(partial, failed);
}

std::string markPrefix(const std::filesystem::path& store) { return store.filename().string() + "-open-"; }

} // namespace

std::filesystem::path StoreSession::recordOf(const std::filesystem::path& store)
{
    return store.string() + "-closed";
}

StoreSession::StoreSession(std::filesystem::path store) : store_(std::move(store))
{
    static std::atomic<int> sessions{0};
    const std::string prefix = (store_.parent_path() / markPrefix(store_)).string() + std::to_string(::getpid()) + "-";
    // The counter separates sessions of one process. A name can still be taken by a leftover mark
    // of an earlier process with the same id; then the next number is tried.
    for (int attempt = 0; attempt < 100 && markDescriptor_ < 0; ++attempt) {
        mark_ = prefix + std::to_string(sessions++);
        markDescriptor_ = ::open(mark_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (markDescriptor_ < 0 && errno != EEXIST)
            break;
    }
    // Without a mark needsCheck_ keeps its initial true, and knownSound will leave sound_ false,
    // so this session writes no record.
    if (markDescriptor_ < 0) {
        mark_.clear();
        uncleanAtOpen_ = uncleanMarks();
        return;
    }
    owner_ = ::getpid();
    ::flock(markDescriptor_, LOCK_EX | LOCK_NB);
    uncleanAtOpen_ = uncleanMarks();
    needsCheck_ = !uncleanAtOpen_.empty() || readRecord(store_) != stateOf(store_);
}

StoreSession::~StoreSession() { closed(false); }

std::vector<std::filesystem::path> StoreSession::uncleanMarks() const
{
    std::vector<std::filesystem::path> unclean;
    const std::string prefix = markPrefix(store_);
    std::error_code failed;
    auto folder = store_.parent_path().empty() ? std::filesystem::path(".") : store_.parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        const auto path = entry.path();
        if (path == mark_ || !path.filename().string().starts_with(prefix))
            continue;
        // flock belongs to the open file, not the process, so this probe also fails for another
        // live session of our own process. Closing the descriptor gives a lock won here back.
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        // A live session holds its mark's lock.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            unclean.push_back(path);
        ::close(descriptor);
    }
    return unclean;
}

void StoreSession::knownSound()
{
    std::error_code ignored;
    for (const auto& mark : uncleanAtOpen_)
        std::filesystem::remove(mark, ignored);
    uncleanAtOpen_.clear();
    sound_ = markDescriptor_ >= 0;
}

void StoreSession::closed(bool cleanly)
{
    // The destructor calls this again after the connection's callback has; the first call decides.
    if (ended_)
        return;
    ended_ = true;
    // A forked child shares the mark; only the session's own process ends it.
    if (markDescriptor_ < 0 || ::getpid() != owner_)
        return;
    std::error_code ignored;
    if (cleanly && sound_) {
        // Our own mark is not counted by uncleanMarks. If another session died meanwhile, no
        // record is written and its mark makes the next opening check.
        FolderLock lock(store_.parent_path(), std::nothrow);
        // A session that wrote nothing leaves the record as it found it.
        if (lock.held() && uncleanMarks().empty())
            if (const auto state = stateOf(store_); state != readRecord(store_))
                writeRecord(store_, state);
        // Removed after the record is written: a process killed in between leaves its mark, which
        // forces a check.
        std::filesystem::remove(mark_, ignored);
    } else {
        // Without the folder's lock, which the process may hold already.
        std::filesystem::remove(mark_, ignored);
    }
    ::close(markDescriptor_);
}

} // namespace lumitra::platform::store
