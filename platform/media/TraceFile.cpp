#include "platform/media/TraceFile.h"

#include "platform/media/NpyMatrix.h"
#include "platform/foundation/TextFile.h"
#include "platform/foundation/PrintableText.h"
#include "platform/foundation/TextTrim.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

namespace lumitra {
namespace {

std::string_view trimmed(std::string_view text) { return lumitra::trimmed(text, " \t\r"); }


bool parseNumber(std::string_view text, double& value)
{
    text = trimmed(text);
    if (text.empty())
        return false;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// A mean colour is kept as a float; a value beyond its range would turn into infinity.
bool fitsFloat(double value) { return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max(); }

} // namespace

std::optional<std::vector<MeanColour>> parseTraceCsv(const std::string& text, const std::string& name,
                                                     std::string& error, std::vector<double>* timesMs)
{
    std::istringstream lines(text);
    std::string line;
    std::size_t lineNumber = 0;
    std::vector<MeanColour> samples;
    bool sawHeader = false;
    bool timed = false;
    if (timesMs)
        timesMs->clear();
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::string_view row = trimmed(line);
        if (lineNumber == 1 && row.starts_with("\xEF\xBB\xBF"))
            row.remove_prefix(3); // a byte-order mark
        if (!sawHeader) {
            std::string header;
            for (const char c : row)
                if (c != ' ' && c != '\t')
                    header += c;
            timed = header == "time,R,G,B";
            if (header != "R,G,B" && !timed) {
                error = name + ": expected the header \"R,G,B\" or \"time,R,G,B\" on line 1, found \"" +
                        printable(row) + "\"";
                return std::nullopt;
            }
            if (timed && !timesMs) {
                error = name + ": has a time column, which this use of a trace does not take";
                return std::nullopt;
            }
            sawHeader = true;
            continue;
        }
        if (row.empty())
            continue;
        if (timed) {
            const auto comma = row.find(',');
            double time = 0.0;
            if (comma == std::string_view::npos || !parseNumber(row.substr(0, comma), time)) {
                error = name + ": line " + std::to_string(lineNumber) + " has no time in milliseconds: \"" +
                        std::string(row) + "\"";
                return std::nullopt;
            }
            if (!timesMs->empty() && !(time > timesMs->back())) {
                char text[160];
                std::snprintf(text, sizeof text, ": line %zu: the time %g ms is not after the previous frame's %g ms",
                              lineNumber, time, timesMs->back());
                error = name + text;
                return std::nullopt;
            }
            timesMs->push_back(time);
            row.remove_prefix(comma + 1);
        }
        double values[3] = {};
        std::size_t count = 0;
        std::size_t start = 0;
        bool bad = false;
        bool tooLarge = false;
        while (true) {
            const auto comma = row.find(',', start);
            const auto field = row.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            if (count < 3 && !parseNumber(field, values[count]))
                bad = true;
            else if (count < 3 && !fitsFloat(values[count]))
                tooLarge = true;
            ++count;
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        if (count != 3) {
            error = name + ": line " + std::to_string(lineNumber) + " has " + std::to_string(count) +
                    " values, expected 3 (R,G,B)";
            return std::nullopt;
        }
        if (bad) {
            error = name + ": line " + std::to_string(lineNumber) + " holds something that is not a number: \"" +
                    printable(row) + "\"";
            return std::nullopt;
        }
        if (tooLarge) {
            error = name + ": line " + std::to_string(lineNumber) + " holds a value beyond the float range: \"" +
                    printable(row) + "\"";
            return std::nullopt;
        }
        samples.push_back({static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2])});
    }
    if (!sawHeader) {
        error = name + ": empty file, expected the header \"R,G,B\"";
        return std::nullopt;
    }
    return samples;
}

std::optional<std::vector<MeanColour>> parseTraceNpy(const std::string& bytes, const std::string& name,
                                                     std::string& error)
{
    const auto matrix = parseNpyMatrix(bytes, name, error, 3);
    if (!matrix)
        return std::nullopt;
    std::vector<MeanColour> samples;
    samples.reserve(matrix->rows);
    for (std::size_t row = 0; row < matrix->rows; ++row) {
        const double red = matrix->at(row, 0), green = matrix->at(row, 1), blue = matrix->at(row, 2);
        if (!std::isfinite(red) || !std::isfinite(green) || !std::isfinite(blue)) {
            error = name + ": row " + std::to_string(row) + " holds a value that is not a finite number";
            return std::nullopt;
        }
        if (!fitsFloat(red) || !fitsFloat(green) || !fitsFloat(blue)) {
            error = name + ": row " + std::to_string(row) + " holds a value beyond the float range";
            return std::nullopt;
        }
        samples.push_back({static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)});
    }
    return samples;
}

std::optional<std::vector<MeanColour>> readTraceFile(const std::filesystem::path& file, std::string& error,
                                                     std::vector<double>* timesMs)
{
    if (timesMs)
        timesMs->clear();
    const std::string name = file.string();
    const auto contents = readWholeFile(file, error);
    if (!contents)
        return std::nullopt;
    const std::string& bytes = *contents;
    if (file.extension() == ".npy" || bytes.starts_with("\x93NUMPY"))
        return parseTraceNpy(bytes, name, error);
    return parseTraceCsv(bytes, name, error, timesMs);
}

} // namespace lumitra
