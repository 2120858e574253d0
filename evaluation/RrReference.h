#pragma once

#include "evaluation/ReferenceSeries.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumitra {

// A chest strap's beat-to-beat (RR) intervals in milliseconds, as a text of
// numbers separated by spaces or line breaks. None, with `error` naming the
// file and the problem, for anything else or an interval not above 0.
std::optional<std::vector<double>> parseRrIntervals(const std::string& text, const std::string& name,
                                                    std::string& error);
std::optional<std::vector<double>> readRrIntervals(const std::filesystem::path& file, std::string& error);

// The heart rate of each second from the recording's start (taken as the
// strap's first beat): the rates 60000 / interval of the intervals that
// cover the second, weighted by how much of it they cover. Seconds after
// the last beat have none.
std::vector<double> heartratePerSecond(const std::vector<double>& intervalsMs);

} // namespace lumitra
