/*
 * Writes measurement records as the JSON document that readHistoryJsonExport accepts. The
 * constructor opens the document and its record list, add() appends one object per dated record,
 * and finish() closes both, so it belongs once after the last add(). historyJsonExport runs this
 * whole sequence into a string.
 */
#include "exchange/HistoryJsonExport.h"

#include "exchange/DetailJson.h"

namespace lumitra::exchange {

void writeHistoryJsonRecord(JsonTextWriter& json, const history::MeasurementRecord& record, const IsoDateTimeFormatter& dates)
{
    json.beginObject();
    // The date is dereferenced unchecked, so a caller has to sort out undated records first, as
    // add() does.
    json.key("date").value(dates.format(*record.date));
    json.key("hr").value(record.heartrate);
    json.key("spo2").value(record.spo2);
    json.key("labels").beginArray();
    for (const bool label : record.labels)
        json.value(label);
    json.endArray();
    // Only where there is one: an export of older records stays as it was.
    if (record.grade)
        json.key("grade").value(history::resultGradeKey(*record.grade));
    if (record.spo2Calibrated)
        json.key("spo2Calibrated").value(true);
    if (record.detail)
        json.key("detail").value(measurementDetailJson(*record.detail));
    json.endObject();
}

HistoryJsonWriter::HistoryJsonWriter(ExportStream& out, const platform::foundation::DeviceLocale& locale)
    : json_(out), dates_(locale)
{
    // The object and the list stay open between calls; the text is not valid JSON until finish().
    json_.beginObject();
    json_.key("format").value(kHistoryJsonFormat);
    json_.key("version").value(kHistoryJsonVersion);
    json_.key("records").beginArray();
}

void HistoryJsonWriter::add(const history::MeasurementRecord& record)
{
    if (!record.date) {
        ++leftOut_;
        return;
    }
    writeHistoryJsonRecord(json_, record, dates_);
    ++written_;
}

bool HistoryJsonWriter::finish()
{
    json_.endArray();
    json_.endObject();
    json_.raw("\n");
    return json_.flush();
}

std::string historyJsonExport(const std::vector<history::MeasurementRecord>& records, const platform::foundation::DeviceLocale& locale, size_t* leftOut)
{
    StringExportStream text;
    HistoryJsonWriter writer(text, locale);
    for (const auto& record : records)
        writer.add(record);
    // Closes the document and flushes the writer, so it has to run before the text is taken.
    writer.finish();
    if (leftOut)
        *leftOut = writer.leftOut();
    return text.take();
}

} // namespace lumitra::exchange
