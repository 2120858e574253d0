#include "platform/ui/UrlOpener.h"

#include "platform/foundation/Log.h"

namespace lumitra {
namespace {
std::shared_ptr<UrlOpener>& installed()
{
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}
} // namespace

UrlOpener* defaultUrlOpener() { return installed().get(); }
void setDefaultUrlOpener(std::shared_ptr<UrlOpener> opener) { installed() = std::move(opener); }

void openUrl(const std::string& address)
{
    if (UrlOpener* opener = defaultUrlOpener())
        opener->open(address);
    else
        LUMITRA_WARNING("no way to open %s here", address.c_str());
}

} // namespace lumitra
