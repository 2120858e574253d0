#pragma once

#include "history/MeasurementRecord.h"
#include "platform/store/StoreValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumitra::history {

// A record as it was stored, kept whole when this version cannot write it
// back the same from the fields it reads (see MeasurementRecord::storedForm).
class StoredRecordForm {
public:
    explicit StoredRecordForm(platform::store::StoreValue&& value) : value_(std::move(value)) {}
    const platform::store::StoreValue& value() const { return value_; }

private:
    platform::store::StoreValue value_;
};

// The stored form of a history record, used by the history store alone: a
// dictionary {"date": date, "hr": double, "labels": seven booleans, "spo2":
// double} (docs/storage.md). Older versions read exactly this, so these keys
// and kinds never change. Later fields have keys of their own, written only
// when set: "grade", text ("good", "fair", "poor"); "detail", a dictionary
// {"beats": floats, "fps": double, "intervals": double, "pulse": floats,
// "pulseSeconds": double, "rateSeconds": floats, "rates": floats, "rmssd":
// double, "sdnn": double, "hrvGrade": text, "concerns": texts};
// "spo2Calibrated", true, for an SpO2 mapped by the camera's calibration;
// "note", text, the user's note; "customLabels", texts, the user's own labels.
namespace MeasurementRecordCodec {

inline constexpr std::string_view kHeartrate = "hr";
inline constexpr std::string_view kSpo2 = "spo2";
inline constexpr std::string_view kDate = "date";
inline constexpr std::string_view kLabels = "labels";
inline constexpr std::string_view kGrade = "grade";
inline constexpr std::string_view kDetail = "detail";
inline constexpr std::string_view kSpo2Calibrated = "spo2Calibrated";
inline constexpr std::string_view kNote = "note";
inline constexpr std::string_view kCustomLabels = "customLabels";

// A missing or ill-kinded entry reads as absent (0, no date, a false flag,
// no grade, no note; a custom label that is no text is passed over), never
// as a failure: a record of any form still shows.
MeasurementRecord decode(platform::store::StoreValue&& stored);
// The record of one stored item's bytes; nullopt, with `problem` saying
// why, when they are no value at all (StoreValueCodec).
std::optional<MeasurementRecord> decode(std::string_view encoded, std::string& problem);
// The record's stored form. A record read with a stored form of its own is
// written from that, with only the fields that differ from it replaced.
platform::store::StoreValue encode(const MeasurementRecord& record);

// Seven false flags, as a record without labels stores them.
platform::store::StoreValue::List storedLabels(const MeasurementLabels& labels = {});

} // namespace MeasurementRecordCodec
} // namespace lumitra::history
