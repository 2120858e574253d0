#pragma once

#include "history/MeasurementDetail.h"
#include "history/ResultGrade.h"
#include "platform/foundation/Instant.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::history {

inline constexpr int kLabelCount = 7;
// One flag per label, in label order.
using MeasurementLabels = std::array<bool, kLabelCount>;
// Only the screens show these; a record holds the flags alone.
inline constexpr std::array<std::string_view, kLabelCount> kLabelNames = {
    "Resting", "Active", "Working", "Training (Before)", "Training (After)", "Sleep (Before)", "Sleep (After)"};

class StoredRecordForm;

// One measurement of the history. The history store alone turns it into its
// stored form and back (history/MeasurementRecordCodec). A field added later
// is an optional member written under a key of its own only when set: older
// versions read the keys they know and pass over the rest.
struct MeasurementRecord {
    double heartrate = 0; // beats a minute; 0: none
    double spo2 = 0;      // percent; 0: none
    // Absent only for a stored record whose date cannot be read.
    std::optional<platform::foundation::Instant> date;
    MeasurementLabels labels{};
    // None for a record stored before results were graded.
    std::optional<ResultGrade> grade;
    // The SpO2 was mapped by the calibration of the camera that measured it.
    bool spo2Calibrated = false;
    // What the measurement's detail view shows; none for records of older
    // versions and imported ones. Shared: records are copied often, their
    // detail never changes.
    std::shared_ptr<const MeasurementDetail> detail;
    // What the user wrote about the measurement; empty: none.
    std::string note;
    // The user's own labels beside the flags, in the order given
    // (history/MeasurementAnnotation says which names a label may have).
    std::vector<std::string> customLabels;

    // How a record was stored when it holds more than this version reads, or
    // holds it in another form: an edit rewrites it from this, so nothing of
    // it is lost. None for records as this version writes them.
    std::shared_ptr<const StoredRecordForm> storedForm;

    // Whether flag `label` is set; false for an index outside the labels.
    bool hasLabel(int label) const;

    bool operator==(const MeasurementRecord& other) const;
};

} // namespace lumitra::history
