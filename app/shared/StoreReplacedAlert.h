#pragma once

#include "platform/store/SqliteStoreFile.h"

namespace lumitra::StoreReplacedAlert {

// Tells the user, over the window in front, that a store's file could not be
// used: what was wrong, where it went, and that a fresh store was started.
void settingsStore(const MovedAsideFile& moved);
void healthStore(const MovedAsideFile& moved);

} // namespace lumitra::StoreReplacedAlert
