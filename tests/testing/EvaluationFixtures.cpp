/*
 * Produces input files for evaluation tests from synthetic pulse signals. pulseTrace computes the
 * colour samples, the trace writers turn them into CSV text or NumPy bytes, and writeFile puts the
 * result on disk. writeMthsPair combines these into a signal file and a matching label file.
 */
#include "testing/EvaluationFixtures.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace lumitra::testing {

// The order flag and descr change only the header; values are written as given, as 8-byte doubles.
// The shape is not compared with the number of values.
std::string npyBytes(const std::string& shape, const std::vector<double>& values, bool fortranOrder,
                     const std::string& descr)
{
    std::string header = "{'descr': '" + descr + "', 'fortran_order': " + (fortranOrder ? "True" : "False") +
                         ", 'shape': " + shape + ", }";
    // The 10 bytes are magic, version and length field, and the 1 is the closing line break;
    // together with the header they must fill a multiple of 64. For shape "(900, 3)" with the
    // defaults the text has 61 characters, so 56 spaces and the break make 118, and 10 + 118 =
    // 128.
    while ((10 + header.size() + 1) % 64 != 0)
        header += ' ';
    header += '\n';
    std::string bytes = "\x93NUMPY";
    bytes += '\x01';
    // Appended as a character, because a string literal holding only a zero byte would add
    // nothing.
    bytes += '\0';
    // The length goes low byte first and includes padding and line break: 118 is stored as 0x76,
    // 0x00.
    bytes += static_cast<char>(header.size() & 0xff);
    bytes += static_cast<char>((header.size() >> 8) & 0xff);
    bytes += header;
    for (const double value : values) {
        char raw[8];
        std::memcpy(raw, &value, 8);
        bytes.append(raw, 8);
    }
    return bytes;
}

void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A failed open also leaves the stream in a failed state, so this one check covers opening and
    // writing.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::vector<platform::media::MeanColour> pulseTrace(double bpm, double seconds, double rate)
{
    std::vector<platform::media::MeanColour> trace;
    const auto count = static_cast<std::size_t>(seconds * rate);
    // A fractional last sample is dropped.
    for (std::size_t i = 0; i < count; ++i) {
        // At 72 beats a minute and 30 samples a second one beat spans 25 samples. The first sample
        // has a pulse of zero and so sits on the base levels.
        const double pulse = std::sin(2.0 * std::numbers::pi * bpm / 60.0 * static_cast<double>(i) / rate);
        trace.push_back({static_cast<float>(200.0 + 0.5 * pulse), static_cast<float>(60.0 + 1.5 * pulse),
                         static_cast<float>(20.0 + 1.0 * pulse)});
    }
    return trace;
}

void writeTraceCsv(const std::filesystem::path& file, const std::vector<platform::media::MeanColour>& trace)
{
    std::string text = "R,G,B\n";
    for (const auto& sample : trace)
        text += std::to_string(sample.red) + "," + std::to_string(sample.green) + "," + std::to_string(sample.blue) + "\n";
    writeFile(file, text);
}

void writeTraceNpy(const std::filesystem::path& file, const std::vector<platform::media::MeanColour>& trace)
{
    // Samples are laid out row by row, matching the (N, 3) shape in C order.
    std::vector<double> values;
    for (const auto& sample : trace) {
        values.push_back(sample.red);
        values.push_back(sample.green);
        values.push_back(sample.blue);
    }
    writeFile(file, npyBytes("(" + std::to_string(trace.size()) + ", 3)", values));
}

void writeMthsPair(const std::filesystem::path& folder, int number, double bpm, double spo2, double seconds)
{
    writeTraceNpy(folder / ("signal_" + std::to_string(number) + ".npy"), pulseTrace(bpm, seconds));
    std::vector<double> labels;
    // One label row per whole second: 10.5 seconds give 315 signal samples at the default rate but
    // 10 rows, each heart rate first, then SpO2.
    const auto rows = static_cast<int>(seconds);
    for (int second = 0; second < rows; ++second) {
        labels.push_back(bpm);
        labels.push_back(spo2);
    }
    writeFile(folder / ("label_" + std::to_string(number) + ".npy"),
              npyBytes("(" + std::to_string(rows) + ", 2)", labels));
}

} // namespace lumitra::testing
