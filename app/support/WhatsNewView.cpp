/*
 * Builds the what's-new pop-up and chooses its text. The show that takes the context gathers what
 * the other one needs, bundled notes included. That one asks the source and leaves the pop-up to
 * the callback, or goes straight to the bundled notes when there is no source. Both ways end in
 * showPopup.
 */
#include "app/support/WhatsNewView.h"

#include "platform/ui/AlertPresenter.h"
#include "platform/foundation/Log.h"
#include "lifecycle/AppContext.h"
#include "platform/foundation/Resources.h"
#include "support/BundledReleaseNotes.h"
#include "support/ReleaseNotesSource.h"
#include "platform/foundation/Translation.h"

namespace lumitra::app::WhatsNewView {
namespace {

void showPopup(const std::string& title, const std::optional<std::string>& notes, platform::ui::AlertPresenter* presenter)
{
    platform::ui::PopupRequest request;
    // Only a missing text makes a warning. An empty string still counts as notes and gives an
    // information pop-up with an empty subtitle.
    request.kind = notes ? platform::ui::PopupKind::Info : platform::ui::PopupKind::Warning;
    request.title = title;
    request.subtitle = notes ? *notes : std::string(_(kOfflineText));
    request.closeButtonTitle = _("Done");
    request.closeOnTapOutside = true;
    if (presenter)
        presenter->showPopup(std::move(request));
    else
        LUMITRA_DEBUG("%s %s", request.title.c_str(), request.subtitle.c_str());
}

} // namespace

std::string title(const std::string& shortVersion) { return withValues(_("What's new in v%1:"), {shortVersion}); }

void show(lifecycle::AppContext& context)
{
    show(context.releaseNotesSource(), context.applicationInfo().shortVersion,
         context.applicationSettings().storeIdentifier, context.alertPresenter(),
         support::bundledReleaseNotes(platform::foundation::Resources::directory()));
}

void show(support::ReleaseNotesSource* source, const std::string& shortVersion, const std::string& storeIdentifier,
          platform::ui::AlertPresenter* presenter, std::optional<std::string> bundled)
{
    if (!source) {
        showPopup(title(shortVersion), bundled, presenter);
        return;
    }
    // Title and bundled notes are copied into the callback, so it does not lean on this call's
    // locals. The presenter is a bare pointer and must still exist when the callback runs.
    support::fetchReleaseNotes(source, storeIdentifier,
                      [title = title(shortVersion), presenter, bundled](std::optional<std::string> notes) {
                          showPopup(title, notes ? notes : bundled, presenter);
                      });
}

} // namespace lumitra::app::WhatsNewView
