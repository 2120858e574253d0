#pragma once

#include <string>

namespace lumitra::support {

struct ApplicationSettings;

// The application's page in the store, as the invitation links it: the
// store page's host with the path "/us/app/lumitra/id<identifier>" and the
// query "ls=1&mt=8".
std::string storeLinkAddress(const ApplicationSettings& settings);

// Where the rate row sends the user: the review page's host with the
// store's review path and the query id, onlyLatestVersion, pageNumber,
// sortOrdering and type, in that order.
std::string reviewPageAddress(const ApplicationSettings& settings);

// "scheme://host" of an address (with its port); empty when the address has
// no scheme.
std::string schemeAndHostOf(const std::string& address);

} // namespace lumitra::support
