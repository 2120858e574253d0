/*
 * Turns a recording's per-frame mean colours, kept as CSV text or as a NumPy array, into a Trace.
 * readTraceFile() loads the whole file, picks the parser by extension or leading bytes and passes
 * the parser's error on unchanged. Both parsers are all or nothing: the first bad row discards
 * what was read before it. Numbers are checked as doubles and only then narrowed to float, so that
 * no infinity reaches the samples.
 */
#include "platform/media/TraceFile.h"

#include "platform/media/NpyMatrix.h"
#include "platform/foundation/TextFile.h"
#include "platform/foundation/TextLines.h"
#include "platform/foundation/PrintableText.h"
#include "platform/foundation/TextTrim.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>
#include <string_view>

namespace lumitra::platform::media {
namespace {

// The longest step allowed between two timed rows; a step of exactly 10000 ms still passes.
constexpr double kLongestFrameGapMs = 10000;

std::string_view trimmed(std::string_view text) { return lumitra::platform::foundation::trimmed(text, " \t\r"); }


// from_chars skips no leading blanks, hence the trim, and stops at the first character it cannot
// use, hence the check that it reached the end: "1.5x" is refused. It also reads "nan" and "inf",
// which isfinite() turns away.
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

std::optional<Trace> parseTraceCsv(const std::string& text, const std::string& name, std::string& error)
{
    foundation::TextLines lines(text);
    std::string_view line;
    std::size_t lineNumber = 0;
    Trace trace;
    bool sawHeader = false;
    bool timed = false;
    double previousTime = 0.0;
    const auto where = [&] { return name + ": line " + std::to_string(lineNumber); };
    while (lines.next(line)) {
        // Counted before blank rows are skipped, so that error messages give the line an editor
        // shows.
        ++lineNumber;
        std::string_view row = trimmed(line);
        if (lineNumber == 1 && row.starts_with("\xEF\xBB\xBF"))
            row.remove_prefix(3); // a byte-order mark
        if (!sawHeader) {
            std::string header;
            for (const char c : row)
                if (c != ' ' && c != '\t')
                    header += c;
            if (header != "R,G,B" && header != "time,R,G,B") {
                error = name + ": expected the header \"R,G,B\" or \"time,R,G,B\" on line 1, found \"" +
                        foundation::printable(row) + "\"";
                return std::nullopt;
            }
            timed = header != "R,G,B";
            sawHeader = true;
            // At most a frame a line.
            const auto rows = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
            trace.samples.reserve(rows);
            if (timed)
                trace.timesMs.reserve(rows);
            continue;
        }
        if (row.empty())
            continue;
        const std::size_t expected = timed ? 4 : 3;
        // Room for the widest row. Fields past the expected number are counted but not stored, so
        // a long row cannot write beyond the array.
        double values[4] = {};
        std::size_t count = 0;
        std::size_t start = 0;
        bool bad = false;
        bool tooLarge = false;
        while (true) {
            const auto comma = row.find(',', start);
            // A comma at the end opens one more, empty field: "1,2,3," counts as four values.
            const auto field = row.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            // 1e39 is a valid double but beyond float, so it sets tooLarge; 1e400 does not fit a
            // double either, fails in parseNumber() and sets bad.
            if (count < expected && !parseNumber(field, values[count]))
                bad = true;
            else if (count < expected && !fitsFloat(values[count]))
                tooLarge = true;
            ++count;
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        if (count != expected) {
            error = where() + " has " + std::to_string(count) + " values, expected " + std::to_string(expected) +
                    (timed ? " (time,R,G,B)" : " (R,G,B)");
            return std::nullopt;
        }
        // An empty time also sets bad, so this test has to come first for the more exact message
        // to be given.
        if (timed && trimmed(row.substr(0, row.find(','))).empty()) {
            error = where() + " has no time";
            return std::nullopt;
        }
        if (bad) {
            error = where() + " holds something that is not a number: \"" + foundation::printable(row) + "\"";
            return std::nullopt;
        }
        if (tooLarge) {
            error = where() + " holds a value beyond the float range: \"" + foundation::printable(row) + "\"";
            return std::nullopt;
        }
        const double* colour = values;
        if (timed) {
            const double time = values[0];
            // The first row has nothing to be compared with and may start at any time, even a
            // negative one. Equal times are refused as well.
            if (!trace.timesMs.empty() && !(time > previousTime)) {
                char text[160];
                std::snprintf(text, sizeof text, " has the time %g ms, not after the previous frame's %g ms",
                              time, previousTime);
                error = where() + text + " (times must increase)";
                return std::nullopt;
            }
            if (!trace.timesMs.empty() && time - previousTime > kLongestFrameGapMs) {
                char text[160];
                std::snprintf(text, sizeof text, " comes %g s after the previous frame; a gap over %g s is no recording of a pulse",
                              (time - previousTime) / 1000.0, kLongestFrameGapMs / 1000.0);
                error = where() + text;
                return std::nullopt;
            }
            previousTime = time;
            trace.timesMs.push_back(time);
            // Steps past the time, so that colour[0] is red in both layouts.
            ++colour;
        }
        trace.samples.push_back(
            {static_cast<float>(colour[0]), static_cast<float>(colour[1]), static_cast<float>(colour[2])});
    }
    if (!sawHeader) {
        error = name + ": empty file, expected the header \"R,G,B\" or \"time,R,G,B\"";
        return std::nullopt;
    }
    // Times count from the first frame, as a recording's presentation times do.
    if (trace.hasTimes()) {
        // Copied before the loop, which sets the first element itself to 0. Times of 500 and 533
        // become 0 and 33.
        const double first = trace.timesMs.front();
        for (double& time : trace.timesMs)
            time -= first;
    }
    return trace;
}

std::optional<std::vector<MeanColour>> parseTraceNpy(const std::string& bytes, const std::string& name,
                                                     std::string& error)
{
    // Asking for three columns here is what keeps the at() calls below within a row.
    const auto matrix = parseNpyMatrix(bytes, name, error, 3);
    if (!matrix)
        return std::nullopt;
    std::vector<MeanColour> samples;
    samples.reserve(matrix->rows);
    for (std::size_t row = 0; row < matrix->rows; ++row) {
        const double red = matrix->at(row, 0), green = matrix->at(row, 1), blue = matrix->at(row, 2);
        // fitsFloat() would refuse these too; the separate test gives not-a-number and infinity
        // their own message. Rows are counted from 0 here, as in NumPy, while CSV lines are
        // counted from 1.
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

std::optional<Trace> readTraceFile(const std::filesystem::path& file, std::string& error)
{
    const std::string name = file.string();
    const auto contents = foundation::readWholeFile(file, error);
    if (!contents)
        return std::nullopt;
    const std::string& bytes = *contents;
    // The extension is compared exactly, so a file ending in ".NPY" is recognised by its leading
    // bytes instead. One named .npy without those bytes still goes to the NumPy parser and gets
    // that parser's error.
    if (file.extension() == ".npy" || bytes.starts_with("\x93NUMPY")) {
        auto samples = parseTraceNpy(bytes, name, error);
        if (!samples)
            return std::nullopt;
        return Trace{std::move(*samples), {}};
    }
    return parseTraceCsv(bytes, name, error);
}

} // namespace lumitra::platform::media
