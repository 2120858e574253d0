#pragma once

#include "platform/store/SqliteStoreFile.h"

namespace lumitra::platform::ui {
class AlertPresenter;
} // namespace lumitra::platform::ui

namespace lumitra::app::StoreReplacedAlert {

// Tells the user with `alerts` that a store's file could not be used: what
// was wrong, where it went, and that a fresh store was started. Without a
// presenter it is only logged.
void settingsStore(const platform::store::MovedAsideFile& moved, platform::ui::AlertPresenter* alerts);
void healthStore(const platform::store::MovedAsideFile& moved, platform::ui::AlertPresenter* alerts);

} // namespace lumitra::app::StoreReplacedAlert
