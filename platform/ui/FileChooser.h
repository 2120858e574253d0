#pragma once

#include <cstddef>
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
        // "FHIR (*.json)", several joined by ";;" (the first is offered); empty: every file
        std::string filter;
    };
    struct Choice {
        std::string path;
        // Which of the request's filters the user chose the file under.
        std::size_t filterIndex = 0;
    };

    virtual ~FileChooser() = default;
    // The chosen file; nullopt when the user cancelled.
    virtual std::optional<Choice> choose(const Request& request) = 0;
};

// Asks `chooser`; without one nothing is chosen (and that is logged).
std::optional<FileChooser::Choice> chooseFile(FileChooser* chooser, const FileChooser::Request& request);

} // namespace lumitra::platform::ui
