#pragma once

#include <optional>
#include <vector>

namespace lumitra::evaluation {

// Reference readings once a second from a recording's start: element i is
// the reading of second i, not-a-number where there is none.
struct ReferenceSeries {
    std::vector<double> heartrate; // beats per minute
    std::vector<double> spo2;      // percent
    // A chest strap's beat times in seconds from the start; empty when the
    // reference has no beats.
    std::vector<double> beats;

    bool hasHeartrate() const;
    bool hasSpo2() const;
};

// The median of the readings of the seconds that overlap [fromSeconds,
// toSeconds): second i counts when [i, i + 1) overlaps the span. Readings
// that are not a number or not above 0 are no readings; none when no reading
// remains. An even count gives the mean of the two middle readings.
std::optional<double> referenceMedian(const std::vector<double>& readings, double fromSeconds, double toSeconds);

// A copy of the readings from `offsetSeconds` on, for a measurement that
// starts there.
std::vector<double> readingsFrom(const std::vector<double>& readings, int offsetSeconds);

} // namespace lumitra::evaluation
