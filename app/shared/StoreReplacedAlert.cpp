/*
 * Builds the alerts for a store whose file was moved aside. Both functions take the file's details
 * from the caller and the store's description from its own format(), so the two texts differ in
 * that description and in the title.
 */
#include "app/shared/StoreReplacedAlert.h"

#include "platform/health/LocalHealthStore.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/AlertHelpers.h"
#include "platform/foundation/Translation.h"

namespace lumitra::app::StoreReplacedAlert {

void settingsStore(const platform::store::MovedAsideFile& moved, platform::ui::AlertPresenter* alerts)
{
    platform::ui::showOkAlert(platform::store::describeMovedAside(moved, platform::store::KeyValueStore::format().description), _("Settings store replaced"), alerts);
}

void healthStore(const platform::store::MovedAsideFile& moved, platform::ui::AlertPresenter* alerts)
{
    platform::ui::showOkAlert(platform::store::describeMovedAside(moved, platform::health::LocalHealthStore::format().description), _("Health store replaced"), alerts);
}

} // namespace lumitra::app::StoreReplacedAlert
