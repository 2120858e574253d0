#pragma once

#include "history/MeasurementRecord.h"
#include "platform/foundation/Instant.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::exchange {

// A record read from an export, before it joins the history.
struct ImportedRecord {
    platform::foundation::Instant date;
    double heartrate = 0; // 0: none
    double spo2 = 0;      // 0: none
    history::MeasurementLabels labels{};
    std::optional<history::ResultGrade> grade; // none when the export had none
    std::shared_ptr<const history::MeasurementDetail> detail; // our JSON export's, when it had one
    bool spo2Calibrated = false;                              // the export said its SpO2 was calibrated
    std::vector<std::string> customLabels;                    // the user's own labels, as the history keeps them
    std::string note;                                         // the user's note, as the history keeps it
    // Our CSV keeps whole seconds, whole numbers and no labels: such a record
    // is already present when a stored one rounds to it, whatever its labels.
    bool rounded = false;
    // The other instant a local date names when the zone's fall-back hour
    // gives it twice: the record is present when a stored one is at either.
    std::optional<platform::foundation::Instant> otherDate;
    std::string source; // "line 3", "entry 5", for messages
};

} // namespace lumitra::exchange
