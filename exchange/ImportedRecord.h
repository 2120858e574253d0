#pragma once

#include "history/MeasurementRecord.h"
#include "platform/foundation/Instant.h"

#include <memory>
#include <string>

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
    // Our CSV keeps whole seconds, whole numbers and no labels: such a record
    // is already present when a stored one rounds to it, whatever its labels.
    bool rounded = false;
    std::string source; // "line 3", "entry 5", for messages
};

} // namespace lumitra::exchange
