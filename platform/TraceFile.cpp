/*
 * Turns a recorded colour trace, either CSV text or a NumPy array, into one MeanColour sample per
 * row. readTraceFile loads the whole file into memory and hands the bytes to one of two parsers,
 * chosen by extension or leading bytes. Both parsers stop at the first flaw and return nothing,
 * with `error` set to a message that starts with the given name, so a caller gets a complete trace
 * or none. On success `error` is left untouched.
 */
#include "platform/TraceFile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace lumitra {
namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // getline leaves the '\r' of a CRLF line ending in place, so it is dropped here, at the back
    // only.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The whole field must be one finite number. from_chars stops at the first foreign character, so
// the test on `end` refuses "12abc", and isfinite refuses "nan" and "inf", which from_chars
// accepts.
bool parseNumber(std::string_view text, double& value)
{
    text = trimmed(text);
    if (text.empty())
        return false;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// The value of `key` in a .npy header dictionary, up to the next top-level
// comma or the closing brace.
std::optional<std::string_view> headerValue(std::string_view header, std::string_view key)
{
    // A Python dictionary literal may quote its keys either way, so 'key' is tried first and "key"
    // second.
    for (const char quote : {'\'', '"'}) {
        const std::string quoted = std::string(1, quote) + std::string(key) + std::string(1, quote);
        const auto at = header.find(quoted);
        if (at == std::string_view::npos)
            continue;
        auto rest = header.substr(at + quoted.size());
        const auto colon = rest.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        rest = rest.substr(colon + 1);
        // Commas inside brackets belong to the value. In "(100, 3), }" the first comma is met at
        // depth 1 and passed over, the second at depth 0 ends the value, giving "(100, 3)". The
        // result is a view into `header` and lives no longer than its bytes.
        int depth = 0;
        std::size_t end = 0;
        for (; end < rest.size(); ++end) {
            const char c = rest[end];
            if (c == '(' || c == '[')
                ++depth;
            else if (c == ')' || c == ']')
                --depth;
            else if ((c == ',' || c == '}') && depth == 0)
                break;
        }
        return trimmed(rest.substr(0, end));
    }
    return std::nullopt;
}

std::string unquoted(std::string_view text)
{
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

// "(N, 3)" into its numbers; false when it is not a tuple of integers.
bool parseShape(std::string_view text, std::vector<long long>& shape)
{
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    text = text.substr(1, text.size() - 2);
    // "(100, 3)" yields 100, then 3. The trailing comma of "(5,)" leaves empty text, which ends
    // the loop, and "()" succeeds with no numbers, so the caller has to check the count.
    while (!(text = trimmed(text)).empty()) {
        const auto comma = text.find(',');
        const auto item = trimmed(text.substr(0, comma));
        long long value = 0;
        const auto [end, status] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (status != std::errc() || end != item.data() + item.size() || value < 0)
            return false;
        shape.push_back(value);
        if (comma == std::string_view::npos)
            break;
        text = text.substr(comma + 1);
    }
    return true;
}

} // namespace

std::optional<std::vector<MeanColour>> parseTraceCsv(const std::string& text, const std::string& name,
                                                     std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    std::size_t lineNumber = 0;
    std::vector<MeanColour> samples;
    bool sawHeader = false;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::string_view row = trimmed(line);
        if (lineNumber == 1 && row.starts_with("\xEF\xBB\xBF"))
            row.remove_prefix(3); // a byte-order mark
        // The first line must be the header, even if it is blank. Spaces and tabs are ignored in
        // the comparison, so "R, G, B" passes too.
        if (!sawHeader) {
            std::string header;
            for (const char c : row)
                if (c != ' ' && c != '\t')
                    header += c;
            if (header != "R,G,B") {
                error = name + ": expected the header \"R,G,B\" on line 1, found \"" + std::string(row) + "\"";
                return std::nullopt;
            }
            sawHeader = true;
            continue;
        }
        // Blank lines are skipped but already counted, so the numbers in messages match the file.
        if (row.empty())
            continue;
        double values[3] = {};
        std::size_t count = 0;
        std::size_t start = 0;
        bool bad = false;
        while (true) {
            const auto comma = row.find(',', start);
            const auto field = row.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            // Fields past the third are counted but not stored, which keeps writes inside `values`
            // and lets the message give the true count: "1,2,3,4" reports 4. A trailing comma, as
            // in "1,2,", makes an empty third field, which is bad.
            if (count < 3 && !parseNumber(field, values[count]))
                bad = true;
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
                    std::string(row) + "\"";
            return std::nullopt;
        }
        samples.push_back({static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2])});
    }
    // Reached without a header only when getline produced no line at all.
    if (!sawHeader) {
        error = name + ": empty file, expected the header \"R,G,B\"";
        return std::nullopt;
    }
    return samples;
}

std::optional<std::vector<MeanColour>> parseTraceNpy(const std::string& bytes, const std::string& name,
                                                     std::string& error)
{
    static constexpr char kMagic[] = "\x93NUMPY";
    // Ten bytes are the shortest version 1 preamble: six of magic, two of version and two of
    // header length. The test must precede the reads of bytes 6 to 9.
    if (bytes.size() < 10 || bytes.compare(0, 6, kMagic, 6) != 0) {
        error = name + ": not a NumPy .npy file";
        return std::nullopt;
    }
    const auto major = static_cast<unsigned char>(bytes[6]);
    std::size_t headerLength = 0;
    std::size_t headerStart = 0;
    if (major == 1) {
        // The length is little-endian on every host; bytes 0x76 0x00 give 118. The casts to
        // unsigned char stop bytes above 0x7F from being sign-extended.
        headerLength = static_cast<unsigned char>(bytes[8]) | static_cast<std::size_t>(static_cast<unsigned char>(bytes[9])) << 8;
        headerStart = 10;
    } else if (major == 2 || major == 3) {
        if (bytes.size() < 12) {
            error = name + ": the .npy header is cut short";
            return std::nullopt;
        }
        for (int i = 0; i < 4; ++i)
            headerLength |= static_cast<std::size_t>(static_cast<unsigned char>(bytes[8 + i])) << (8 * i);
        headerStart = 12;
    } else {
        error = name + ": unknown .npy version " + std::to_string(major);
        return std::nullopt;
    }
    if (bytes.size() < headerStart + headerLength) {
        error = name + ": the .npy header is cut short";
        return std::nullopt;
    }
    const std::string_view header(bytes.data() + headerStart, headerLength);
    const auto descr = headerValue(header, "descr");
    const auto order = headerValue(header, "fortran_order");
    const auto shapeText = headerValue(header, "shape");
    if (!descr || !order || !shapeText) {
        error = name + ": the .npy header lacks descr, fortran_order or shape";
        return std::nullopt;
    }
    const std::string type = unquoted(*descr);
    // '=' stands for the native byte order, so "=f8" is resolved against the host running this
    // code.
    const bool littleEndian = type == "<f8" || (type == "=f8" && std::endian::native == std::endian::little);
    const bool bigEndian = type == ">f8" || (type == "=f8" && std::endian::native == std::endian::big);
    if (!littleEndian && !bigEndian) {
        error = name + ": holds " + type + " values, expected float64 ('<f8')";
        return std::nullopt;
    }
    std::vector<long long> shape;
    if (!parseShape(*shapeText, shape) || shape.size() != 2 || shape[1] != 3) {
        error = name + ": has the shape " + std::string(*shapeText) + ", expected (N, 3)";
        return std::nullopt;
    }
    const bool fortranOrder = *order == "True";
    if (!fortranOrder && *order != "False") {
        error = name + ": fortran_order is neither True nor False";
        return std::nullopt;
    }
    const auto rows = static_cast<std::size_t>(shape[0]);
    const std::size_t dataStart = headerStart + headerLength;
    // A row takes 24 bytes, three doubles. Dividing the available bytes, instead of multiplying
    // `rows`, keeps a huge row count in the header from overflowing the comparison. With 250 data
    // bytes at most 10 rows pass; surplus bytes are ignored.
    if ((bytes.size() - dataStart) / 24 < rows) {
        error = name + ": holds " + std::to_string((bytes.size() - dataStart) / 8) + " values, its header promises " +
                std::to_string(rows * 3) + " (file cut short)";
        return std::nullopt;
    }
    const bool swap = (std::endian::native == std::endian::little) != littleEndian;
    const auto read = [&](std::size_t row, std::size_t column) {
        // Fortran order stores whole columns one after another. With 100 rows, row 2, column 1 is
        // value 102 there, but value 7 in row order.
        const std::size_t index = fortranOrder ? column * rows + row : row * 3 + column;
        std::uint64_t word = 0;
        // The data may start at any offset, so the eight bytes are copied out instead of being
        // read through a double pointer.
        std::memcpy(&word, bytes.data() + dataStart + index * 8, 8);
        if (swap)
            word = __builtin_bswap64(word);
        return std::bit_cast<double>(word);
    };
    std::vector<MeanColour> samples;
    // `rows` has been checked against the file size, so the header alone cannot cause an oversized
    // reservation.
    samples.reserve(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        const double red = read(row, 0), green = read(row, 1), blue = read(row, 2);
        // Rows in this message count from 0, unlike the CSV messages, which count lines from 1.
        if (!std::isfinite(red) || !std::isfinite(green) || !std::isfinite(blue)) {
            error = name + ": row " + std::to_string(row) + " holds a value that is not a finite number";
            return std::nullopt;
        }
        samples.push_back({static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)});
    }
    return samples;
}

std::optional<std::vector<MeanColour>> readTraceFile(const std::filesystem::path& file, std::string& error)
{
    const std::string name = file.string();
    // The overloads taking an error_code report failure through their result instead of throwing.
    std::error_code fsError;
    if (!std::filesystem::is_regular_file(file, fsError)) {
        error = name + (std::filesystem::exists(file, fsError) ? ": not a regular file" : ": no such file");
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = name + ": cannot be opened for reading";
        return std::nullopt;
    }
    std::ostringstream contents;
    // An empty file sets the fail bit of `contents`, not the bad bit of `stream`, so it goes on to
    // a parser, which reports it.
    contents << stream.rdbuf();
    if (stream.bad()) {
        error = name + ": read error";
        return std::nullopt;
    }
    const std::string bytes = contents.str();
    // The leading bytes identify a NumPy file under any name. A file named .npy without them is
    // refused as such, not tried as CSV.
    if (file.extension() == ".npy" || bytes.starts_with("\x93NUMPY"))
        return parseTraceNpy(bytes, name, error);
    return parseTraceCsv(bytes, name, error);
}

} // namespace lumitra
