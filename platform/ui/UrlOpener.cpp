/*
 * Lets callers request an address without checking for a null opener, which yields a log warning
 * instead.
 */
#include "platform/ui/UrlOpener.h"

#include "platform/foundation/Log.h"

namespace lumitra::platform::ui {
void openUrl(UrlOpener* opener, const std::string& address)
{
    if (opener)
        opener->open(address);
    else
        LUMITRA_WARNING("no way to open %s here", address.c_str());
}

} // namespace lumitra::platform::ui
