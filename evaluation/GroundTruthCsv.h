#pragma once

#include "evaluation/ReferenceSeries.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lumitra::evaluation {

// The names of the reference columns of a ground-truth CSV.
struct ReferenceColumns {
    std::string spo2;
    std::string heartrate;
};

// A ground-truth CSV: a header row naming the columns (a byte-order mark and
// an empty first name are fine), then one row a second from the recording's
// start. Only the two reference columns are read; an empty cell or "nan" is
// no reading. `required` says which of the two columns must exist: with
// `bothRequired` false one of them is enough. None, with `error` naming the
// file and the problem (missing column, text in a number cell with its line).
std::optional<ReferenceSeries> parseGroundTruthCsv(const std::string& text, const std::string& name,
                                                   const ReferenceColumns& columns, bool bothRequired,
                                                   std::string& error);
std::optional<ReferenceSeries> readGroundTruthCsv(const std::filesystem::path& file, const ReferenceColumns& columns,
                                                  bool bothRequired, std::string& error);

} // namespace lumitra::evaluation
