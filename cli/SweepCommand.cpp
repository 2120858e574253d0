/*
 * Runs a tuning sweep for `lumitra evaluate`: reads the grid if one is given, copies the request
 * into the sweep's options, runs it with progress shown, and prints the report as JSON or text.
 * Bad input ends the command before the sweep starts, with the message on standard error.
 */
#include "cli/SweepCommand.h"

#include "cli/Command.h"
#include "cli/EvaluateProgress.h"
#include "cli/StandardInputFile.h"
#include "cli/StandardStreams.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/TextFile.h"
#include "evaluation/TuningSweep.h"
#include "tuning/TuningSettings.h"
#include "platform/foundation/Translation.h"

#include <cstdio>

namespace lumitra::cli {

int runSweep(const tuning::TuningSettings& settings, const SweepRequest& request)
{
    evaluation::SweepOptions options;
    if (request.gridFile) {
        std::string error;
        // Declared outside the test for "-" because the kept copy must last until readJsonDocument
        // has read it; it is removed at the end of this block.
        StandardInputFile standardInput;
        std::filesystem::path gridFile = *request.gridFile;
        if (isStandardStream(*request.gridFile)) {
            if (!standardInput.keep(error)) {
                std::fprintf(stderr, "lumitra evaluate: %s\n", error.c_str());
                return kExitFailure;
            }
            gridFile = standardInput.path();
        }
        const auto json = platform::foundation::readJsonDocument(gridFile, error);
        if (!json) {
            // The reader knows only the temporary path, which named() replaces; for an ordinary
            // file nothing was kept and the message stays as it is.
            std::fprintf(stderr, "lumitra evaluate: %s\n", standardInput.named(error).c_str());
            return kExitUsage;
        }
        auto grid = evaluation::TuningGrid::fromJson(*json, error);
        if (!grid) {
            // fromJson gets the parsed document and no path, so the file's name is put in front
            // here.
            std::fprintf(stderr, "lumitra evaluate: %s: %s\n", inputName(*request.gridFile).c_str(), error.c_str());
            return kExitUsage;
        }
        options.grid = std::move(*grid);
    }
    if (request.recordings.size() < 2) {
        std::fprintf(stderr, _("lumitra evaluate: a sweep needs at least two recordings to hold one out\n"));
        return kExitUsage;
    }
    options.planning = request.planning;
    options.evaluation = request.evaluation;
    options.folds = request.folds;
    options.jobs = request.jobs;
    EvaluateProgress progress("");
    // Holds `progress` by reference, so it may be called only while that object lives, as it does
    // throughout runTuningSweep.
    options.progress = [&progress](const std::string& stage, std::size_t done, std::size_t total) {
        progress.setLabel(stage);
        progress.callback()(done, total);
    };
    const auto report = evaluation::runTuningSweep(request.recordings, settings, options);
    progress.finish();
    if (request.json)
        std::printf("%s\n", report.toJson().dump(2).c_str());
    else
        std::fputs(report.text().c_str(), stdout);
    // Problems noted in the request do not stop the sweep: the report is printed and only the exit
    // code tells of them.
    return request.hadProblems ? kExitFailure : kExitOk;
}

} // namespace lumitra::cli
