#pragma once

#include "processing/DoublePair.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace lumitra::processing {

// One to four buffers of one length, read and written two to a DoublePair:
// lanes 0 and 1 in `first`, 2 and 3 in `second`. A lane without a buffer of
// its own repeats the last one: it computes the same values and writes them
// to the same place.
class FourLanes {
public:
    static constexpr std::size_t kLanes = 4;

    explicit FourLanes(std::span<const std::span<double>> buffers)
    {
        for (std::size_t k = 0; k < kLanes; ++k)
            lane_[k] = buffers[std::min(k, buffers.size() - 1)].data();
    }

    DoublePair first(std::size_t i) const { return DoublePair{lane_[0][i], lane_[1][i]}; }
    DoublePair second(std::size_t i) const { return DoublePair{lane_[2][i], lane_[3][i]}; }
    void store(std::size_t i, DoublePair first, DoublePair second) const
    {
        lane_[0][i] = first[0];
        lane_[1][i] = first[1];
        lane_[2][i] = second[0];
        lane_[3][i] = second[1];
    }

private:
    std::array<double*, kLanes> lane_{};
};

// Hands the buffers on four at a time: `together(group, at)` gets a group
// of one length whose first buffer is buffers[at]; a group whose lengths
// differ goes to `alone(at)` one buffer at a time.
template <typename Together, typename Alone>
void inGroupsOfFour(std::span<const std::span<double>> buffers, Together together, Alone alone)
{
    for (std::size_t at = 0; at < buffers.size(); at += FourLanes::kLanes) {
        const auto group = buffers.subspan(at, std::min(FourLanes::kLanes, buffers.size() - at));
        const std::size_t n = group.front().size();
        if (std::any_of(group.begin(), group.end(), [n](std::span<double> b) { return b.size() != n; })) {
            for (std::size_t k = 0; k < group.size(); ++k)
                alone(at + k);
            continue;
        }
        together(group, at);
    }
}

} // namespace lumitra::processing
