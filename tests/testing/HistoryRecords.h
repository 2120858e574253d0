#pragma once

#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace lumitra::testing {

// A record as a measurement stores it, with the flags of `labels` set.
inline history::MeasurementRecord measurementRecord(double heartrate, double spo2, platform::foundation::Instant date,
                                           std::initializer_list<int> labels = {})
{
    history::MeasurementRecord record;
    record.heartrate = heartrate;
    record.spo2 = spo2;
    record.date = date;
    for (int label : labels)
        record.labels[static_cast<size_t>(label)] = true;
    return record;
}

// The records stored in `defaults`, oldest first; none when the history
// cannot be read.
inline std::vector<history::MeasurementRecord> storedRecords(history::UserDefaults& defaults)
{
    std::string problem;
    return history::HistoryStore(defaults).records(problem).value_or(std::vector<history::MeasurementRecord>{});
}

inline std::vector<double> heartratesOf(const std::vector<history::MeasurementRecord>& records)
{
    std::vector<double> heartrates;
    for (const auto& record : records)
        heartrates.push_back(record.heartrate);
    return heartrates;
}

} // namespace lumitra::testing
