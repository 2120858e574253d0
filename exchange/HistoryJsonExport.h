#pragma once

#include "exchange/ExportStream.h"
#include "exchange/IsoDateTime.h"
#include "exchange/JsonTextWriter.h"
#include "platform/foundation/DeviceLocale.h"
#include "history/MeasurementRecord.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lumitra::exchange {

inline constexpr const char* kHistoryJsonFormat = "lumitra-history";
inline constexpr int kHistoryJsonVersion = 1;

// The records as they are stored, oldest first, in a JSON document:
// {"format": "lumitra-history", "version": 1, "records": [{"date":
// "2024-03-20T15:30:00.25+01:00", "hr": 72.0, "spo2": 97.0, "labels": [seven
// booleans]}]}. Numbers keep every digit, dates the microsecond, so reading
// the file back gives the same records. Written record by record as they
// are added; a record without a date is left out (counted).
class HistoryJsonWriter {
public:
    HistoryJsonWriter(ExportStream& out, const platform::foundation::DeviceLocale& locale);
    void add(const history::MeasurementRecord& record);
    // Closes the document; false when the stream failed.
    bool finish();

    size_t written() const { return written_; }
    size_t leftOut() const { return leftOut_; }

private:
    JsonTextWriter json_;
    IsoDateTimeFormatter dates_;
    size_t written_ = 0;
    size_t leftOut_ = 0;
};

// One record as an element of "records"; the record has a date.
void writeHistoryJsonRecord(JsonTextWriter& json, const history::MeasurementRecord& record, const IsoDateTimeFormatter& dates);

// The whole document as text.
std::string historyJsonExport(const std::vector<history::MeasurementRecord>& records, const platform::foundation::DeviceLocale& locale, size_t* leftOut = nullptr);

} // namespace lumitra::exchange
