/*
 * Turns the text of a reference CSV into two series of readings. The header row is split in full
 * once to find the two columns by exact name; after that a data row is scanned only for the wanted
 * cells. The text of a cell becomes a number, a not-a-number for no reading, or an error that ends
 * the parse. The file variant loads the text and passes the path on as the name used in messages.
 */
#include "evaluation/GroundTruthCsv.h"
#include "platform/foundation/PrintableText.h"

#include "platform/foundation/TextFile.h"
#include "platform/foundation/TextLines.h"
#include "platform/foundation/TextTrim.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace lumitra::evaluation {
namespace {

std::string_view trimmed(std::string_view text) { return lumitra::platform::foundation::trimmed(text, " \t\r"); }


// The cells of one CSV line; a cell may be quoted, with "" for a quote.
std::vector<std::string> cellsOf(std::string_view line)
{
    // Starting with one cell means that an empty line gives one empty cell and a trailing comma an
    // empty last one.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one: "a""b" gives a"b. The second is
            // skipped here, or it would close the quoting.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    // Trimming comes after the quotes are gone, so blanks at the edges of a quoted cell are
    // dropped too.
    for (auto& cell : cells)
        cell = std::string(trimmed(cell));
    return cells;
}

// The cell at `index` of one CSV line, as cellsOf gives it (empty past the
// last), without splitting the whole line: a view into the line, or into
// `scratch` for a cell with quotes.
std::string_view cellOf(std::string_view line, std::size_t index, std::string& scratch)
{
    std::size_t cell = 0, start = 0;
    bool quoted = false, hasQuote = false;
    // The loop runs one step past the last character so that the end of the line closes the last
    // cell as a comma would. For 97,"1,5",60 and index 1, the comma at offset 2 ends cell 0, the
    // one inside the quotes is passed over, and the raw cell is "1,5" with its quotes.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const bool end = i == line.size();
        if (end || (!quoted && line[i] == ',')) {
            if (cell == index) {
                const auto raw = line.substr(start, i - start);
                if (!hasQuote)
                    return trimmed(raw);
                // Commas in the raw text are all inside quotes, so the split yields a single cell.
                // The view returned holds only until scratch changes again.
                scratch = std::move(cellsOf(raw).front());
                return scratch;
            }
            if (end)
                break;
            ++cell;
            start = i + 1;
            hasQuote = false;
        } else if (line[i] == '"') {
            hasQuote = true;
            if (quoted && i + 1 < line.size() && line[i + 1] == '"')
                ++i; // a quote inside quotes
            else
                quoted = !quoted;
        }
    }
    return {};
}

std::optional<std::size_t> columnIndex(const std::vector<std::string>& header, const std::string& name)
{
    // When a name occurs twice in the header, the first column wins.
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name)
            return i;
    return std::nullopt;
}

// A reading; not-a-number for an empty cell or "nan", none for other text.
std::optional<double> readingOf(std::string_view cell)
{
    if (cell.empty())
        return std::numeric_limits<double>::quiet_NaN();
    double value = 0;
    const auto [end, status] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // The number must fill the whole cell: 97x stops at the x and is refused. from_chars ignores
    // the locale and takes no leading plus sign.
    if (status != std::errc() || end != cell.data() + cell.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<ReferenceSeries> parseGroundTruthCsv(const std::string& text, const std::string& name,
                                                   const ReferenceColumns& columns, bool bothRequired,
                                                   std::string& error)
{
    platform::foundation::TextLines lines(text);
    std::string_view line;
    if (!lines.next(line)) {
        error = name + ": empty file, expected a header row naming the columns";
        return std::nullopt;
    }
    // Left in place, the byte-order mark would become part of the first column's name and that
    // column would not be found.
    if (line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    const auto header = cellsOf(line);
    const auto spo2Column = columnIndex(header, columns.spo2);
    const auto heartrateColumn = columnIndex(header, columns.heartrate);
    const bool missingSpo2 = !spo2Column, missingHeartrate = !heartrateColumn;
    // With bothRequired one missing column is enough to fail; without it only the lack of both is,
    // and the message then names both.
    if ((bothRequired && (missingSpo2 || missingHeartrate)) || (missingSpo2 && missingHeartrate)) {
        std::string missing;
        if (missingSpo2)
            missing = "\"" + columns.spo2 + "\"";
        if (missingHeartrate)
            missing += (missing.empty() ? "\"" : " and \"") + columns.heartrate + "\"";
        error = name + ": has no column " + missing + " (see --reference)";
        return std::nullopt;
    }

    ReferenceSeries series;
    std::size_t lineNumber = 1;
    std::string scratch;
    while (lines.next(line)) {
        ++lineNumber;
        // A blank line, such as one at the end, adds no second; a row of commas alone adds one
        // without readings.
        if (trimmed(line).empty())
            continue;
        const auto read = [&](const std::optional<std::size_t>& column, const std::string& columnName,
                              std::vector<double>& target) {
            // A column that is allowed to be missing leaves its series empty, not filled with
            // not-a-number.
            if (!column)
                return true;
            const std::string_view cell = cellOf(line, *column, scratch);
            const auto value = readingOf(cell);
            if (!value) {
                error = name + ": line " + std::to_string(lineNumber) + ", column \"" + platform::foundation::printable(columnName) +
                        "\" holds \"" + platform::foundation::printable(cell) + "\", not a number";
                return false;
            }
            target.push_back(*value);
            return true;
        };
        // SpO2 is read first, so when both cells of a row are bad the message names the SpO2 one.
        // The rows read until then are dropped.
        if (!read(spo2Column, columns.spo2, series.spo2) || !read(heartrateColumn, columns.heartrate, series.heartrate))
            return std::nullopt;
    }
    return series;
}

std::optional<ReferenceSeries> readGroundTruthCsv(const std::filesystem::path& file, const ReferenceColumns& columns,
                                                  bool bothRequired, std::string& error)
{
    const auto text = platform::foundation::readWholeFile(file, error);
    if (!text)
        return std::nullopt;
    return parseGroundTruthCsv(*text, file.string(), columns, bothRequired, error);
}

} // namespace lumitra::evaluation
