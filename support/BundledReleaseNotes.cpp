/*
 * Reads the bundled notes and trims newlines and spaces from their end, leaving the start as it
 * is.
 */
#include "support/BundledReleaseNotes.h"

#include "platform/foundation/TextFile.h"

namespace lumitra::support {

std::optional<std::string> bundledReleaseNotes(const std::filesystem::path& resources)
{
    std::string problem;
    auto text = platform::foundation::readWholeFile(resources / "release-notes.txt", problem);
    if (!text)
        return std::nullopt;
    while (!text->empty() && (text->back() == '\n' || text->back() == ' '))
        text->pop_back();
    // Tested after trimming, so a file of blanks counts as empty.
    if (text->empty())
        return std::nullopt;
    return text;
}

} // namespace lumitra::support
