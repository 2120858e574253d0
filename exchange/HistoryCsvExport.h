#pragma once

#include "exchange/ExportStream.h"
#include "exchange/IsoDateTime.h"
#include "platform/foundation/DeviceLocale.h"
#include "history/MeasurementRecord.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::exchange {

// The first line of the CSV below; the mail's CSV has a line of its own.
inline constexpr std::string_view kHistoryCsvHeader = "Date,Time Zone,Heart Rate,Saturation,Grade,Labels";

// The records, oldest first, as a spreadsheet reads them: the date in ISO
// 8601 with its offset and microseconds ("2024-03-20T15:30:00.25+01:00"),
// the zone it is written in ("Europe/Berlin"), the values with every digit
// (empty for none), the grade's key and the labels by name joined by "; ".
// Written line by line as records are added; a record without a date is
// left out (counted).
class HistoryCsvWriter {
public:
    HistoryCsvWriter(ExportStream& out, const platform::foundation::DeviceLocale& locale);
    void add(const history::MeasurementRecord& record);
    // False when the stream failed.
    bool finish();

    size_t written() const { return written_; }
    size_t leftOut() const { return leftOut_; }

private:
    ExportStream& out_;
    IsoDateTimeFormatter dates_;
    std::string zone_;
    std::string lines_;
    bool failed_ = false;
    size_t written_ = 0;
    size_t leftOut_ = 0;
};

// One record's line, with its line break; the record has a date.
std::string historyCsvLine(const history::MeasurementRecord& record, const IsoDateTimeFormatter& dates, std::string_view zoneField);

// The whole export as text.
std::string historyCsvExport(const std::vector<history::MeasurementRecord>& records,
                             const platform::foundation::DeviceLocale& locale, size_t* leftOut = nullptr);

// A field as CSV holds it: in double quotes (and "" for each one) when it has
// a comma, a quote or a line break.
std::string csvField(std::string_view text);

} // namespace lumitra::exchange
