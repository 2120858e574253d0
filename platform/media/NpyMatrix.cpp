/*
 * Reads a two-dimensional float64 table from NumPy's .npy format into a row-major matrix. The
 * parser finds the header by the format version, picks three entries out of its dictionary text,
 * checks type, shape and order, and only then copies the values. The promised size is held against
 * the bytes present before any memory is reserved, so a damaged header cannot cause a huge
 * allocation. Each failure sets the error text and returns no matrix.
 */
#include "platform/media/NpyMatrix.h"

#include "platform/foundation/TextFile.h"
#include "platform/foundation/PrintableText.h"
#include "platform/foundation/TextTrim.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace lumitra::platform::media {
namespace {

std::string_view trimmed(std::string_view text) { return lumitra::platform::foundation::trimmed(text, " \t\n"); }

// The value under `key` in the header dictionary, up to the next comma or
// brace outside brackets.
std::optional<std::string_view> headerValue(std::string_view header, std::string_view key)
{
    // Python accepts either quote around a key, so both are tried. The quotes are part of the
    // search, which keeps a longer word containing the key from matching.
    for (const char quote : {'\'', '"'}) {
        const std::string quoted = quote + std::string(key) + quote;
        const auto at = header.find(quoted);
        if (at == std::string_view::npos)
            continue;
        auto rest = header.substr(at + quoted.size());
        const auto colon = rest.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        rest = rest.substr(colon + 1);
        int depth = 0;
        std::size_t end = 0;
        // Commas inside brackets belong to the value: from "(3, 4), }" this takes "(3, 4)", where
        // stopping at the first comma would leave "(3".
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

// Fills the sizes in order; "(3, 4)" gives 3 and 4, "(3,)" gives 3 alone and "()" gives none yet
// still succeeds, so the caller checks the number of dimensions. After a failure the list may be
// partly filled.
bool parseShape(std::string_view text, std::vector<long long>& shape)
{
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    text = text.substr(1, text.size() - 2);
    while (!(text = trimmed(text)).empty()) {
        const auto comma = text.find(',');
        const auto item = trimmed(text.substr(0, comma));
        long long value = 0;
        const auto [end, status] = std::from_chars(item.data(), item.data() + item.size(), value);
        // The end pointer must reach the end of the item, or "3x" would pass as 3. Empty items and
        // numbers too large for the type fail through the status.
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

std::optional<NpyMatrix> parseNpyMatrix(const std::string& bytes, const std::string& name, std::string& error,
                                        std::optional<std::size_t> columns)
{
    // Ten bytes are the six of the signature, two for the version and the two-byte header length
    // of version 1.
    if (bytes.size() < 10 || bytes.compare(0, 6, "\x93NUMPY", 6) != 0) {
        error = name + ": not a NumPy .npy file";
        return std::nullopt;
    }
    const auto major = static_cast<unsigned char>(bytes[6]);
    std::size_t headerLength = 0;
    std::size_t headerStart = 0;
    if (major == 1) {
        // The length is little-endian whatever the machine. The casts to unsigned char matter: a
        // plain char may be signed, and a byte of 0x80 or more would then spread ones into the
        // upper bits.
        headerLength = static_cast<unsigned char>(bytes[8]) |
                       static_cast<std::size_t>(static_cast<unsigned char>(bytes[9])) << 8;
        headerStart = 10;
    } else if ((major == 2 || major == 3) && bytes.size() >= 12) {
        // Later versions store the length in four bytes, so the header text begins two bytes
        // further on.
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
    // A view into the caller's bytes, as are the three values cut from it; nothing is copied until
    // the type is.
    const std::string_view header(bytes.data() + headerStart, headerLength);
    const auto descr = headerValue(header, "descr");
    const auto order = headerValue(header, "fortran_order");
    const auto shapeText = headerValue(header, "shape");
    if (!descr || !order || !shapeText) {
        error = name + ": the .npy header lacks descr, fortran_order or shape";
        return std::nullopt;
    }
    std::string type(*descr);
    // The value still carries its Python quotes, which go before the comparison below.
    if (type.size() >= 2 && (type.front() == '\'' || type.front() == '"'))
        type = type.substr(1, type.size() - 2);
    // "=" stands for the byte order of the machine, so it is resolved to one of the two explicit
    // orders here.
    const bool native = type == "=f8";
    const bool littleEndian = type == "<f8" || (native && std::endian::native == std::endian::little);
    const bool bigEndian = type == ">f8" || (native && std::endian::native == std::endian::big);
    if (!littleEndian && !bigEndian) {
        error = name + ": holds " + foundation::printable(type) + " values, expected float64 ('<f8')";
        return std::nullopt;
    }
    std::vector<long long> shape;
    // The expected column count is compared only when the caller gave one. parseShape() has ruled
    // out negative sizes, so the cast keeps the value.
    if (!parseShape(*shapeText, shape) || shape.size() != 2 ||
        (columns && static_cast<std::size_t>(shape[1]) != *columns)) {
        error = name + ": has the shape " + foundation::printable(*shapeText) + ", expected " +
                (columns ? "(N, " + std::to_string(*columns) + ")" : std::string("a table (rows, columns)"));
        return std::nullopt;
    }
    if (*order != "True" && *order != "False") {
        error = name + ": fortran_order is neither True nor False";
        return std::nullopt;
    }
    NpyMatrix matrix;
    matrix.rows = static_cast<std::size_t>(shape[0]);
    matrix.columns = static_cast<std::size_t>(shape[1]);
    if (matrix.columns == 0 && matrix.rows > 0) {
        // Rows of nothing hold no data to check against, so any count would pass.
        error = name + ": has the shape " + foundation::printable(*shapeText) + ", a table without columns";
        return std::nullopt;
    }
    const std::size_t dataStart = headerStart + headerLength;
    // Counts whole values only. More data than the header promises is accepted and the rest
    // ignored.
    const std::size_t available = (bytes.size() - dataStart) / 8;
    // Compared by division: rows x columns may not fit in a size_t.
    if (matrix.columns > 0 && matrix.rows > available / matrix.columns) {
        const bool countFits = matrix.rows <= std::numeric_limits<std::size_t>::max() / matrix.columns;
        const std::string promised = countFits ? std::to_string(matrix.rows * matrix.columns)
                                               : std::to_string(matrix.rows) + " x " + std::to_string(matrix.columns);
        error = name + ": holds " + std::to_string(available) + " values, its header promises " + promised +
                " (file cut short)";
        return std::nullopt;
    }
    // Cannot overflow any more, since the check above bounds the product by the number of values
    // present.
    const std::size_t count = matrix.rows * matrix.columns;
    const bool fortranOrder = *order == "True";
    const bool swap = (std::endian::native == std::endian::little) != littleEndian;
    matrix.values.resize(count);
    for (std::size_t row = 0; row < matrix.rows; ++row) {
        for (std::size_t column = 0; column < matrix.columns; ++column) {
            // Fortran order stores column after column. In a table of 2 rows and 3 columns, row 0,
            // column 1 is value 1 * 2 + 0 = 2 there, but value 1 in row order. The result is
            // written in row order either way.
            const std::size_t index = fortranOrder ? column * matrix.rows + row : row * matrix.columns + column;
            std::uint64_t word = 0;
            // Copied instead of read through a double pointer, as the data may start at an address
            // not aligned for one. The bytes are swapped while still an integer, because the
            // unswapped pattern is not yet a meaningful double.
            std::memcpy(&word, bytes.data() + dataStart + index * 8, 8);
            if (swap)
                word = __builtin_bswap64(word);
            matrix.values[row * matrix.columns + column] = std::bit_cast<double>(word);
        }
    }
    return matrix;
}

// Passes no expected column count, so a table of any positive width is accepted; the path serves
// as the name in error texts.
std::optional<NpyMatrix> readNpyMatrix(const std::filesystem::path& file, std::string& error)
{
    const auto bytes = foundation::readWholeFile(file, error);
    if (!bytes)
        return std::nullopt;
    return parseNpyMatrix(*bytes, file.string(), error);
}

} // namespace lumitra::platform::media
