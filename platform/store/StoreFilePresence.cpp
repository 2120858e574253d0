/*
 * Looks up a path and tells a missing file, which gives false, from a failed lookup, which throws.
 */
#include "platform/store/StoreFilePresence.h"

namespace lumitra::platform::store {

bool storeFileExists(const std::filesystem::path& file)
{
    std::error_code error;
    const bool present = std::filesystem::exists(file, error);
    if (error)
        throw std::filesystem::filesystem_error("cannot read", file, error);
    return present;
}

} // namespace lumitra::platform::store
