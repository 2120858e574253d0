#pragma once

#include "platform/media/SampleBuffer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::platform::media {

// The mean colour of each frame of a recording and, where the file has
// them, the frames' capture times.
struct Trace {
    std::vector<MeanColour> samples;
    // Milliseconds from the first frame, one per sample and increasing;
    // empty for a trace without times, whose frames come at a fixed rate.
    std::vector<double> timesMs;

    bool hasTimes() const { return !timesMs.empty(); }
};

// Mean red, green and blue of each frame of a recording, as kept in
// evaluation data sets: a CSV file with the header "R,G,B" and one row of
// three numbers per frame, or with the header "time,R,G,B" and the frame's
// capture time in milliseconds first; or a NumPy .npy file holding an N x 3
// array of float64. None, with `error` naming the file and the problem, when
// the file is missing, unreadable or malformed, or its times do not increase.
std::optional<Trace> readTraceFile(const std::filesystem::path& file, std::string& error);

std::optional<Trace> parseTraceCsv(const std::string& text, const std::string& name, std::string& error);
std::optional<std::vector<MeanColour>> parseTraceNpy(const std::string& bytes, const std::string& name,
                                                     std::string& error);

} // namespace lumitra::platform::media
