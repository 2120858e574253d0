#pragma once

#include "platform/media/SampleBuffer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumitra {

// Mean red, green and blue of each frame of a recording, as kept in
// evaluation data sets: a CSV file with the header "R,G,B" and one row of
// three numbers per frame, or a NumPy .npy file holding an N x 3 array of
// float64. None, with `error` naming the file and the problem, when the file
// is missing, unreadable or malformed.
//
// A CSV file may have a time column first, "time,R,G,B": each frame's
// capture time in milliseconds from the start, increasing from row to row.
// Its times go into `timesMs`; a caller that passes none refuses such a file.
std::optional<std::vector<MeanColour>> readTraceFile(const std::filesystem::path& file, std::string& error,
                                                     std::vector<double>* timesMs = nullptr);

std::optional<std::vector<MeanColour>> parseTraceCsv(const std::string& text, const std::string& name,
                                                     std::string& error, std::vector<double>* timesMs = nullptr);
std::optional<std::vector<MeanColour>> parseTraceNpy(const std::string& bytes, const std::string& name,
                                                     std::string& error);

} // namespace lumitra
