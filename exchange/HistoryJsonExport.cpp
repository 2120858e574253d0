#include "exchange/HistoryJsonExport.h"

#include "exchange/DetailJson.h"
#include "exchange/IsoDateTime.h"

#include <nlohmann/json.hpp>

namespace lumitra::exchange {

std::string historyJsonExport(const std::vector<history::MeasurementRecord>& records, const platform::foundation::DeviceLocale& locale, size_t* leftOut)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    size_t withoutDate = 0;
    const IsoDateTimeFormatter dates(locale);
    for (const auto& record : records) {
        if (!record.date) {
            ++withoutDate;
            continue;
        }
        nlohmann::ordered_json labels = nlohmann::ordered_json::array();
        for (bool label : record.labels)
            labels.push_back(label);
        nlohmann::ordered_json entry = {{"date", dates.format(*record.date)},
                                        {"hr", record.heartrate},
                                        {"spo2", record.spo2},
                                        {"labels", std::move(labels)}};
        // Only where there is one: an export of older records stays as it was.
        if (record.grade)
            entry["grade"] = history::resultGradeKey(*record.grade);
        if (record.spo2Calibrated)
            entry["spo2Calibrated"] = true;
        if (record.detail)
            entry["detail"] = measurementDetailJson(*record.detail);
        list.push_back(std::move(entry));
    }
    if (leftOut)
        *leftOut = withoutDate;
    const nlohmann::ordered_json document = {
        {"format", kHistoryJsonFormat}, {"version", kHistoryJsonVersion}, {"records", std::move(list)}};
    return document.dump(2) + "\n";
}

} // namespace lumitra::exchange
