#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::platform::media {

// A two-dimensional float64 NumPy array, row by row.
struct NpyMatrix {
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<double> values; // rows x columns, row-major

    double at(std::size_t row, std::size_t column) const { return values[row * columns + column]; }
};

// Reads a .npy file holding a 2-D float64 array (either memory order). None,
// with `error` naming the file and the problem, when it is missing, not a
// .npy file, of another type or shape, or cut short. Values are kept as they
// are, not-a-number included.
// With `columns`, a table of another width is refused too ("expected (N, 3)").
std::optional<NpyMatrix> readNpyMatrix(const std::filesystem::path& file, std::string& error);
std::optional<NpyMatrix> parseNpyMatrix(const std::string& bytes, const std::string& name, std::string& error,
                                        std::optional<std::size_t> columns = std::nullopt);

} // namespace lumitra::platform::media
