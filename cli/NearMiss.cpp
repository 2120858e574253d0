/*
 * Finds the one candidate that a mistyped word is closest to. nearMiss strips the dashes, measures
 * every candidate with editDistance and keeps the closest within a limit set by the word's length,
 * and didYouMean words the result as the tail of an error message. A tie gives no suggestion.
 */
#include "cli/NearMiss.h"
#include "platform/foundation/Translation.h"

#include <algorithm>

namespace lumitra::cli {
namespace {

// Edits between two texts, a swap of neighbours counting as one.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    // d[i][j] is the cost of turning the first i characters of a into the first j of b, so row 0
    // and column 0 are plain insertions and deletions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // For "rtae" and "rate", substitutions alone would cost 2; the swap below takes
            // d[1][1] + 1 = 1 instead.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string_view withoutDashes(std::string_view name)
{
    // A name of dashes alone finds npos; the clamp to size() gives an empty view where substr
    // would throw.
    return name.substr(std::min(name.find_first_not_of('-'), name.size()));
}

} // namespace

std::optional<std::string> nearMiss(std::string_view given, const std::vector<std::string>& candidates)
{
    // The dashes say it is an option; only the name after them is compared,
    // so "-video" finds "--video" too.
    const std::string_view word = withoutDashes(given);
    if (word.size() < 2)
        return std::nullopt;
    const std::size_t allowed = word.size() <= 4 ? 1 : 2;
    std::optional<std::string> best;
    // One past the limit, so a candidate has to be within it to become best.
    std::size_t bestDistance = allowed + 1;
    bool tied = false;
    for (const auto& candidate : candidates) {
        const std::size_t distance = editDistance(word, withoutDashes(candidate));
        if (distance == 0 && candidate == given)
            return std::nullopt; // it is the name itself: nothing was mistyped
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
            tied = false;
        } else if (distance == bestDistance && best != candidate) {
            // A candidate listed twice does not tie with itself; a closer one found later clears
            // the tie.
            tied = true;
        }
    }
    if (!best || tied)
        return std::nullopt;
    return best;
}

std::string didYouMean(std::string_view given, const std::vector<std::string>& candidates)
{
    const auto near = nearMiss(given, candidates);
    return near ? withValues(_("; did you mean '%1'?"), {*near}) : std::string();
}

} // namespace lumitra::cli
