#pragma once

namespace lumitra::lifecycle {
class AppContext;
} // namespace lumitra::lifecycle

namespace lumitra::app {

// What the user does with their data, from the File menu or the options:
// each asks for a file, does the work with the same code as the command
// line and says what came of it.
class UserDataActions {
public:
    explicit UserDataActions(lifecycle::AppContext& context) : context_(context) {}

    // The whole history to a chosen file, as CSV (labels, time zone, every
    // digit), our JSON or FHIR, by the type chosen in the file dialog.
    void exportHistory();
    void importHistory();
    void backUp();
    // Asks before it replaces anything.
    void restore();

private:
    lifecycle::AppContext& context_;
};

} // namespace lumitra::app
