#pragma once

#include <optional>
#include <string>

namespace lumitra::platform::ui {

// Asks the user for a file to open or to save to: the desktop's file
// dialog in the app, an answer of the test's own in tests.
class FileChooser {
public:
    struct Request {
        enum class Purpose { Open, Save } purpose = Purpose::Open;
        std::string title;
        std::string suggestedName; // for Save: the file name offered, in the home folder
        std::string filter;        // "FHIR (*.json)"; empty: every file
    };

    virtual ~FileChooser() = default;
    // The chosen file's path; nullopt when the user cancelled.
    virtual std::optional<std::string> choose(const Request& request) = 0;
};

// Asks `chooser`; without one nothing is chosen (and that is logged).
std::optional<std::string> chooseFile(FileChooser* chooser, const FileChooser::Request& request);

} // namespace lumitra::platform::ui
