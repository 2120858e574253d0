// JSON read from outside: tuning files (--settings), the sweep's grid
// (--grid), the bundled application settings and FAQ, and the release-notes
// answer from the network.
#include "FuzzSupport.h"

#include "evaluation/TuningGrid.h"
#include "platform/foundation/JsonDocument.h"
#include "support/ApplicationSettings.h"
#include "support/ReleaseNotesLookup.h"
#include "tuning/SettingsFile.h"
#include "tuning/TuningSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    const std::string text = fuzz::bytesOf(data, size);
    std::string error;
    const auto document = platform::foundation::parseJsonDocument(text, "f.json", error);
    if (!document) {
        fuzz::expectPrintable(error, "f.json: ");
    } else {
        (void)document->dump();
        const nlohmann::json copy = *document;
        if (copy != *document)
            (void)copy; // not-a-number cannot be in JSON, but equality must still return
        std::string problem;
        (void)tuning::selectSettingsRow(*document, "iphone6", "f.json", problem);
        (void)evaluation::TuningGrid::fromJson(*document, problem);
        // the typed rows, with the positions of what is wrong in them
        problem.clear();
        if (!tuning::readHeartrateSettings(text, "f.json", "iphone6", problem) && !problem.empty())
            fuzz::expectPrintable(problem, "f.json:");
        problem.clear();
        if (!tuning::readSpo2Settings(text, "f.json", "iphone6", problem) && !problem.empty())
            fuzz::expectPrintable(problem, "f.json:");
        problem.clear();
        if (!tuning::readCameraSettings(text, "f.json", "iphone6", problem) && !problem.empty())
            fuzz::expectPrintable(problem, "f.json:");
    }
    (void)support::ApplicationSettings::parse(text);
    (void)support::parseReleaseNotesLookup(text);
    return 0;
}
