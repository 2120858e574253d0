#include "app/shared/StoreReplacedAlert.h"

#include "platform/health/LocalHealthStore.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/AlertHelpers.h"
#include "platform/ui/AlertPresenter.h"

namespace lumitra::StoreReplacedAlert {

void settingsStore(const MovedAsideFile& moved)
{
    showOkAlert(describeMovedAside(moved, KeyValueStore::format().description), "Settings store replaced");
}

void healthStore(const MovedAsideFile& moved)
{
    if (auto* presenter = frontAlertPresenter())
        presenter->showOkAlert(describeMovedAside(moved, LocalHealthStore::format().description),
                               "Health store replaced");
}

} // namespace lumitra::StoreReplacedAlert
