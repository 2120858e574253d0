#pragma once

#include "platform/store/SqliteStoreFile.h"

namespace lumitra {
class AlertPresenter;
}

namespace lumitra::StoreReplacedAlert {

// Tells the user with `alerts` that a store's file could not be used: what
// was wrong, where it went, and that a fresh store was started. Without a
// presenter it is only logged.
void settingsStore(const MovedAsideFile& moved, AlertPresenter* alerts);
void healthStore(const MovedAsideFile& moved, AlertPresenter* alerts);

} // namespace lumitra::StoreReplacedAlert
