#pragma once

#include "evaluation/EvaluationRecording.h"
#include "evaluation/GroundTruthCsv.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::evaluation {

// The ground truth beside a user's own recording NAME.EXT: NAME.reference.csv.
constexpr const char* kOwnReferenceSuffix = ".reference.csv";

struct RecordingFinderOptions {
    // The reference columns of every ground-truth CSV; by default "SpO2 2"
    // and "Pulse 2" for the UW layout, "SpO2" and "Pulse" for own recordings.
    std::optional<ReferenceColumns> referenceColumns;
    // Frames a second of a user's own trace (videos carry their own timing).
    double ownTraceRate = 30.0;
    // Traces read at once (threads).
    int readers = 1;
    // A program that cannot replay videos hands a search that finds one to
    // a program that can: the search then stops before reading any trace.
    bool stopAtVideo = false;
};

struct FoundRecordings {
    std::vector<EvaluationRecording> recordings;
    // One line per path or file that could not be used, naming it and why.
    std::vector<std::string> problems;
    // With `stopAtVideo`: a video was found, and nothing else is returned.
    bool stoppedAtVideo = false;
};

// Finds, reads and checks every recording under the given paths (files or
// folders, searched recursively): MTHS pairs signal_N.npy + label_N.npy; the
// UW oximetry layout ppg/ID.csv + gt/ID.csv; a user's own video or trace
// NAME.EXT with NAME.reference.csv beside it. A recording named twice is
// taken once.
FoundRecordings findRecordings(const std::vector<std::filesystem::path>& paths,
                               const RecordingFinderOptions& options = {});

ReferenceColumns uwReferenceColumns(const RecordingFinderOptions& options);
ReferenceColumns ownReferenceColumns(const RecordingFinderOptions& options);

} // namespace lumitra::evaluation
