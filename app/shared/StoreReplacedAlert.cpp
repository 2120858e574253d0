#include "app/shared/StoreReplacedAlert.h"

#include "platform/health/LocalHealthStore.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/AlertHelpers.h"

namespace lumitra::app::StoreReplacedAlert {

void settingsStore(const platform::store::MovedAsideFile& moved, platform::ui::AlertPresenter* alerts)
{
    platform::ui::showOkAlert(platform::store::describeMovedAside(moved, platform::store::KeyValueStore::format().description), "Settings store replaced", alerts);
}

void healthStore(const platform::store::MovedAsideFile& moved, platform::ui::AlertPresenter* alerts)
{
    platform::ui::showOkAlert(platform::store::describeMovedAside(moved, platform::health::LocalHealthStore::format().description), "Health store replaced", alerts);
}

} // namespace lumitra::app::StoreReplacedAlert
