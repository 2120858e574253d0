#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumitra::support {

// Fetches the store's release notes of the application for its store
// identifier and answers exactly once, on the main thread, with the notes or
// with a description of what went wrong.
class ReleaseNotesSource {
public:
    using Answer = std::function<void(std::optional<std::string> notes, const std::string& error)>;
    virtual ~ReleaseNotesSource() = default;
    virtual void fetchReleaseNotes(const std::string& storeIdentifier, Answer answer) = 0;
};

// Asks the source for the release notes of the store identifier and answers
// once with them, or with none when the look-up failed (logged) or there is
// no source, which counts as no network.
void fetchReleaseNotes(ReleaseNotesSource* source, const std::string& storeIdentifier,
                       std::function<void(std::optional<std::string> notes)> answer);

} // namespace lumitra::support
