#pragma once

#include <string>

namespace lumitra::support {

// The addresses and identifiers the application needs that are ours to
// choose, read from the "ApplicationSettings" resource so that none is
// built into the code. A missing resource or key reads as empty.
struct ApplicationSettings {
    std::string supportAddress;
    std::string storeIdentifier;
    std::string storePageAddress;
    std::string reviewPageAddress;
    std::string socialPageAddress;
    std::string webSiteAddress;
    // May hold "{storeIdentifier}", replaced by the identifier.
    std::string releaseNotesAddress;

    // The bundled ApplicationSettings.json, read from the resources each
    // time; a run reads it once, through its context.
    static ApplicationSettings readBundled();
    static ApplicationSettings parse(const std::string& text);

    std::string releaseNotesLookupAddress() const;
};

} // namespace lumitra::support
