#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::evaluation {

// A chest strap's beat-to-beat (RR) intervals in milliseconds, whitespace
// separated, as its recorder writes them. None, with `error` naming the file
// and the value, for anything that is not a positive number or for no
// interval at all.
std::optional<std::vector<double>> parseRrIntervals(const std::string& text, const std::string& name,
                                                    std::string& error);
std::optional<std::vector<double>> readRrIntervals(const std::filesystem::path& file, std::string& error);

// Beat times in seconds: the strap and the camera start together, the first
// beat at 0 and each interval ending at the next beat.
std::vector<double> beatTimesFromIntervals(const std::vector<double>& intervalsMs);

// The heart rate of each whole second [i, i + 1) from the beats: the mean of
// 60000 / interval over the intervals covering the second, each weighed by
// the time it covers. Not-a-number for a second the beats do not cover
// whole (before the first beat or after the last).
std::vector<double> heartrateEachSecond(const std::vector<double>& beatSeconds);

} // namespace lumitra::evaluation
