#pragma once

#include <filesystem>

namespace lumitra::platform::store {

// Whether a store's file is there. Only "it does not exist" means "not made
// yet"; any other failure to look (a folder this user may not read, a
// symlink loop) is thrown as a filesystem_error naming the file, so that an
// unreadable store is never taken for an empty one.
bool storeFileExists(const std::filesystem::path& file);

} // namespace lumitra::platform::store
