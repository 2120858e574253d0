#include "app/shared/StoreReplacedAlert.h"

#include "platform/health/LocalHealthStore.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/AlertHelpers.h"

namespace lumitra::StoreReplacedAlert {

void settingsStore(const MovedAsideFile& moved, AlertPresenter* alerts)
{
    showOkAlert(describeMovedAside(moved, KeyValueStore::format().description), "Settings store replaced", alerts);
}

void healthStore(const MovedAsideFile& moved, AlertPresenter* alerts)
{
    showOkAlert(describeMovedAside(moved, LocalHealthStore::format().description), "Health store replaced", alerts);
}

} // namespace lumitra::StoreReplacedAlert
