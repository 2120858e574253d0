/*
 * Forwards to the chooser; a missing one gives the same nullopt as a cancelled dialog, so callers
 * need no separate case.
 */
#include "platform/ui/FileChooser.h"

#include "platform/foundation/Log.h"

namespace lumitra::platform::ui {

std::optional<FileChooser::Choice> chooseFile(FileChooser* chooser, const FileChooser::Request& request)
{
    if (chooser)
        return chooser->choose(request);
    LUMITRA_WARNING("no file dialog to ask \"%s\"", request.title.c_str());
    return std::nullopt;
}

} // namespace lumitra::platform::ui
