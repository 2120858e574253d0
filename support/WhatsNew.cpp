/*
 * Shows release notes in a pop-up titled with the version. With a source, the pop-up is built when
 * its answer arrives; without one, it comes at once with the offline text. Both paths end in one
 * helper that fills in the request and finds a presenter.
 */
#include "support/WhatsNew.h"

#include "platform/ui/AlertPresenter.h"
#include "platform/foundation/Log.h"
#include "support/ReleaseNotesSource.h"

namespace lumitra::Utils {
namespace {

void showWhatsNewPopup(const std::string& title, const std::string& text, AlertPresenter* presenter,
                       PopupKind kind = PopupKind::Notice)
{
    PopupRequest request;
    request.kind = kind;
    request.title = title;
    request.subtitle = text;
    request.closeButtonTitle = "Done";
    request.closeOnTapOutside = true;
    // Looked up at the moment of showing. With no presenter given and none in front, the text goes
    // to the debug log instead.
    AlertPresenter* target = presenter ? presenter : frontAlertPresenter();
    if (target)
        target->showPopup(std::move(request));
    else
        LUMITRA_DEBUG("%s %s", title.c_str(), text.c_str());
}

} // namespace

std::string whatsNewTitle(const std::string& shortVersion) { return "What's new in v" + shortVersion + ":"; }

void showReleaseNotes(ReleaseNotesSource* source, const std::string& shortVersion, const std::string& storeIdentifier,
                      AlertPresenter* presenter)
{
    const std::string title = whatsNewTitle(shortVersion);
    if (!source) {
        showWhatsNewPopup(title, kReleaseNotesOfflineText, presenter, PopupKind::Warning);
        return;
    }
    // The title is captured by copy because this call has usually returned when the answer comes.
    // The presenter is captured as a plain pointer, so one passed in must outlive the fetch.
    source->fetchReleaseNotes(storeIdentifier,
                              [title, presenter](std::optional<std::string> notes, const std::string& error) {
                                  if (!notes)
                                      LUMITRA_DEBUG("release notes: %s", error.c_str());
                                  // No tick on a failure: the offline text is a warning.
                                  showWhatsNewPopup(title, notes ? *notes : std::string(kReleaseNotesOfflineText),
                                                    presenter, notes ? PopupKind::Notice : PopupKind::Warning);
                              });
}

} // namespace lumitra::Utils
