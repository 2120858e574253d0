#include "app/support/WhatsNewView.h"

#include "support/ApplicationInfo.h"
#include "support/ApplicationSettings.h"
#include "support/ReleaseNotesSource.h"
#include "support/WhatsNew.h"

namespace lumitra {

void Utils::showRemoteReleaseNotesView(ScreenController&)
{
    // The pop-up goes over the window in front, which holds `from`.
    Utils::showReleaseNotes(defaultReleaseNotesSource(), ApplicationInfo::current().shortVersion,
                            ApplicationSettings::shared().storeIdentifier);
}

} // namespace lumitra
