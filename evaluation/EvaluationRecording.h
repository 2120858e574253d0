#pragma once

#include "evaluation/ReferenceSeries.h"
#include "platform/media/SampleBuffer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumitra::evaluation {

// Where a recording comes from.
enum class RecordingLayout { Mths, UwOximetry, Welltory, Own };

const char* layoutName(RecordingLayout layout);

// One recording with its reference readings, ready to be measured: a trace
// of mean colours already read, or a video file that the measurement
// decodes itself.
struct EvaluationRecording {
    std::string name; // the signal file's name, as reports show it
    RecordingLayout layout = RecordingLayout::Own;
    std::filesystem::path signalFile;
    std::filesystem::path referenceFile;
    bool isVideo = false;
    double sampleRate = 30.0;                               // traces only
    std::shared_ptr<const std::vector<platform::media::MeanColour>> samples; // traces only
    // The samples' capture times in milliseconds from the first; empty for a
    // trace at `sampleRate`.
    std::shared_ptr<const std::vector<double>> timesMs;
    ReferenceSeries reference;

    // Seconds of recording; 0 for a video (its length is not read up front).
    double lengthSeconds() const
    {
        if (timesMs && !timesMs->empty())
            return timesMs->back() / 1000.0 + 1.0 / sampleRate;
        return samples ? static_cast<double>(samples->size()) / sampleRate : 0.0;
    }
};

} // namespace lumitra::evaluation
