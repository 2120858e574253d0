#pragma once

#include "platform/media/SampleBuffer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumitra::testing {

// Bytes of a little-endian float64 .npy file (version 1) of the given shape.
std::string npyBytes(const std::string& shape, const std::vector<double>& values, bool fortranOrder = false,
                     const std::string& descr = "<f8");

void writeFile(const std::filesystem::path& file, const std::string& bytes);

// A clean fingertip trace: a pulse of `bpm` beats a minute riding on steady
// red, green and blue levels, `rate` samples a second.
std::vector<platform::media::MeanColour> pulseTrace(double bpm, double seconds, double rate = 30.0);

// The trace as an R,G,B CSV file, and as an (N, 3) .npy file.
void writeTraceCsv(const std::filesystem::path& file, const std::vector<platform::media::MeanColour>& trace);
void writeTraceNpy(const std::filesystem::path& file, const std::vector<platform::media::MeanColour>& trace);

// An MTHS pair signal_N.npy + label_N.npy with constant readings.
void writeMthsPair(const std::filesystem::path& folder, int number, double bpm, double spo2, double seconds);

} // namespace lumitra::testing
