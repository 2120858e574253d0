/*
 * Turns a strap's list of beat intervals into a heart rate for each second, the form the other
 * reference readings have. Text is parsed to intervals, intervals are summed to beat times, and
 * beat times are spread over whole seconds. Parsing gives up at the first bad word, because
 * leaving one interval out would shift every later beat.
 */
#include "evaluation/RrReference.h"

#include "platform/foundation/PrintableText.h"
#include "platform/foundation/TextFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace lumitra::evaluation {

std::optional<std::vector<double>> parseRrIntervals(const std::string& text, const std::string& name,
                                                    std::string& error)
{
    std::istringstream words(text);
    std::string word;
    std::vector<double> intervals;
    while (words >> word) {
        double value = 0;
        const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The number must fill the word, so "812ms" is refused; from_chars also accepts "inf" and
        // "nan", which the finite check turns away.
        if (status != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || !(value > 0)) {
            error = name + ": interval " + std::to_string(intervals.size() + 1) + " is \"" + platform::foundation::printable(word) +
                    "\", expected a positive number of milliseconds";
            return std::nullopt;
        }
        // Longer than any heartbeat: a unit mix-up or a damaged file, and a
        // time line of such intervals would not fit in memory.
        constexpr double kLongestIntervalMs = 10000;
        if (value > kLongestIntervalMs) {
            error = name + ": interval " + std::to_string(intervals.size() + 1) + " is \"" + platform::foundation::printable(word) +
                    "\" ms, longer than any heartbeat (over 10 s)";
            return std::nullopt;
        }
        intervals.push_back(value);
    }
    if (intervals.empty()) {
        error = name + ": holds no RR interval";
        return std::nullopt;
    }
    return intervals;
}

std::optional<std::vector<double>> readRrIntervals(const std::filesystem::path& file, std::string& error)
{
    const auto contents = platform::foundation::readWholeFile(file, error);
    if (!contents)
        return std::nullopt;
    return parseRrIntervals(*contents, file.string(), error);
}

std::vector<double> beatTimesFromIntervals(const std::vector<double>& intervalsMs)
{
    // One beat more than intervals: 800 and 1000 ms give 0, 0.8 and 1.8 s. No intervals leave a
    // single beat, from which heartrateEachSecond makes no rates.
    std::vector<double> beats{0.0};
    double sum = 0.0;
    for (const double interval : intervalsMs) {
        sum += interval;
        beats.push_back(sum / 1000.0);
    }
    return beats;
}

std::vector<double> heartrateEachSecond(const std::vector<double>& beatSeconds)
{
    if (beatSeconds.size() < 2)
        return {};
    // A last second that is only partly covered gets an element too, which stays not-a-number:
    // beats up to 1.8 s give two elements, the second without a rate.
    const auto seconds = static_cast<std::size_t>(std::ceil(beatSeconds.back()));
    std::vector<double> rates(seconds, std::numeric_limits<double>::quiet_NaN());
    std::size_t interval = 0; // the first interval that may still reach the second
    for (std::size_t second = 0; second < seconds; ++second) {
        const double from = static_cast<double>(second), to = from + 1.0;
        if (from < beatSeconds.front() || to > beatSeconds.back())
            continue;
        // Stays in range because the second ends no later than the last beat. The index only moves
        // forward, so the beats are walked once.
        while (beatSeconds[interval + 1] <= from)
            ++interval;
        double weighted = 0.0;
        // The covered parts add up to one second, so no division follows: beats at 0, 0.8 and 1.8
        // s give second 0 a rate of 0.8 * 75 + 0.2 * 60 = 72.
        for (std::size_t k = interval; k + 1 < beatSeconds.size() && beatSeconds[k] < to; ++k) {
            const double length = beatSeconds[k + 1] - beatSeconds[k];
            const double covered = std::min(to, beatSeconds[k + 1]) - std::max(from, beatSeconds[k]);
            weighted += covered * 60.0 / length;
        }
        rates[second] = weighted;
    }
    return rates;
}

} // namespace lumitra::evaluation
