/*
 * Stands between callers and a source that may be absent, and turns its error text into a log
 * line.
 */
#include "support/ReleaseNotesSource.h"

#include "platform/foundation/Log.h"

namespace lumitra::support {

void fetchReleaseNotes(ReleaseNotesSource* source, const std::string& storeIdentifier,
                       std::function<void(std::optional<std::string> notes)> answer)
{
    // Without a source the answer comes before this call returns, so callers must be ready for
    // that.
    if (!source) {
        answer(std::nullopt);
        return;
    }
    source->fetchReleaseNotes(storeIdentifier,
                              [answer = std::move(answer)](std::optional<std::string> notes, const std::string& error) {
                                  if (!notes)
                                      LUMITRA_DEBUG("release notes: %s", error.c_str());
                                  answer(std::move(notes));
                              });
}

} // namespace lumitra::support
