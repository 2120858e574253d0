#include "support/StoreAddresses.h"

#include "support/ApplicationSettings.h"

namespace lumitra::support {

std::string schemeAndHostOf(const std::string& address)
{
    const auto schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0)
        return {};
    const auto hostEnd = address.find_first_of("/?#", schemeEnd + 3);
    return address.substr(0, hostEnd);
}

std::string storeLinkAddress(const ApplicationSettings& settings)
{
    return schemeAndHostOf(settings.storePageAddress) + "/us/app/lumitra/id" + settings.storeIdentifier +
           "?ls=1&mt=8";
}

std::string reviewPageAddress(const ApplicationSettings& settings)
{
    // The phone opens its store app with the "itms-apps" scheme; a desktop has
    // no such handler, so the review page keeps the scheme of its setting.
    return schemeAndHostOf(settings.reviewPageAddress) + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=" +
           settings.storeIdentifier + "&onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software";
}

} // namespace lumitra::support
