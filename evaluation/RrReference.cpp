#include "evaluation/RrReference.h"

#include "platform/foundation/TextFile.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lumitra {

std::optional<std::vector<double>> parseRrIntervals(const std::string& text, const std::string& name,
                                                    std::string& error)
{
    std::vector<double> intervals;
    std::size_t position = 0;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    if (text.starts_with("\xEF\xBB\xBF"))
        position = 3;
    while (position < text.size()) {
        while (position < text.size() && isSpace(text[position]))
            ++position;
        if (position >= text.size())
            break;
        std::size_t end = position;
        while (end < text.size() && !isSpace(text[end]))
            ++end;
        double value = 0.0;
        const auto [last, status] = std::from_chars(text.data() + position, text.data() + end, value);
        if (status != std::errc() || last != text.data() + end || !std::isfinite(value) || value <= 0.0) {
            error = name + ": \"" + text.substr(position, end - position) +
                    "\" is not an interval in milliseconds (interval " + std::to_string(intervals.size() + 1) + ")";
            return std::nullopt;
        }
        intervals.push_back(value);
        position = end;
    }
    if (intervals.empty()) {
        error = name + ": holds no RR intervals";
        return std::nullopt;
    }
    return intervals;
}

std::optional<std::vector<double>> readRrIntervals(const std::filesystem::path& file, std::string& error)
{
    const auto contents = readWholeFile(file, error);
    if (!contents)
        return std::nullopt;
    return parseRrIntervals(*contents, file.string(), error);
}

std::vector<double> heartratePerSecond(const std::vector<double>& intervalsMs)
{
    double total = 0.0;
    for (const double interval : intervalsMs)
        total += interval;
    const auto seconds = static_cast<std::size_t>(std::floor(total / 1000.0));
    std::vector<double> weighted(seconds, 0.0), covered(seconds, 0.0);
    double start = 0.0;
    for (const double interval : intervalsMs) {
        const double end = start + interval / 1000.0;
        for (auto second = static_cast<std::size_t>(std::floor(start)); second < seconds && second < end; ++second) {
            const double overlap = std::min(end, second + 1.0) - std::max(start, static_cast<double>(second));
            if (overlap <= 0.0)
                continue;
            weighted[second] += overlap * 60000.0 / interval;
            covered[second] += overlap;
        }
        start = end;
    }
    std::vector<double> rates(seconds, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t second = 0; second < seconds; ++second)
        if (covered[second] > 0.0)
            rates[second] = weighted[second] / covered[second];
    return rates;
}

} // namespace lumitra
