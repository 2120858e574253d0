/*
 * Finds out whether writing to a path would overwrite a store or one of its side files, and words
 * the refusal. Each store path is tried with each suffix against the target, and the first match
 * ends the search; the result points into the caller's `stores`, so that list must outlive it.
 */
#include "exchange/StoreOverwrite.h"

namespace lumitra::exchange {
namespace {

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error))
        return true;
    // equivalent() needs files that exist, so the paths are compared too: a -wal file that is not
    // there yet is still recognised.
    std::error_code otherError;
    const auto canonicalA = std::filesystem::weakly_canonical(a, error);
    const auto canonicalB = std::filesystem::weakly_canonical(b, otherError);
    return !error && !otherError && canonicalA == canonicalB;
}

} // namespace

std::optional<OverwrittenStore> storeOverwrittenBy(const std::vector<StoreFile>& stores, const std::filesystem::path& target)
{
    for (const auto& store : stores) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal", "-closed"}) {
            const std::string file = store.path.string() + suffix;
            if (sameFile(target, file))
                return OverwrittenStore{&store, file};
        }
    }
    return std::nullopt;
}

std::string storeOverwriteMessage(const std::filesystem::path& target, const OverwrittenStore& overwritten)
{
    const bool sideFile = overwritten.file != overwritten.store->path.string();
    return target.string() + " is " + (sideFile ? "a working file of the " : "the ") + overwritten.store->format->description +
           (sideFile ? " (" + overwritten.file + ")" : " itself") + "; choose a file outside the data folder";
}

} // namespace lumitra::exchange
