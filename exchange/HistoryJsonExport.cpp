/*
 * Writes the stored records as the JSON document that readHistoryJsonExport reads back. Records
 * keep the order of the list they come in, and ordered_json keeps the keys in the order given
 * here.
 */
#include "exchange/HistoryJsonExport.h"

#include "exchange/IsoDateTime.h"
#include "history/MeasurementRecord.h"

#include <nlohmann/json.hpp>

namespace lumitra {

std::string historyJsonExport(const StoreValue::List& records, const DeviceLocale& locale, size_t* leftOut)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    size_t withoutDate = 0;
    const IsoDateTimeFormatter dates(locale);
    for (const auto& record : records) {
        const auto date = MeasurementRecord::date(record);
        if (!date) {
            ++withoutDate;
            continue;
        }
        // A label is known by its position alone: the boolean at index 2 is label 2. The reader
        // refuses a list whose length is not 7.
        nlohmann::ordered_json labels = nlohmann::ordered_json::array();
        for (int label = 0; label < MeasurementRecord::kLabelCount; ++label)
            labels.push_back(MeasurementRecord::hasLabel(record, label));
        list.push_back({{"date", dates.format(*date)},
                        {"hr", MeasurementRecord::number(record, MeasurementRecord::kHeartrate)},
                        {"spo2", MeasurementRecord::number(record, MeasurementRecord::kSpo2)},
                        {"labels", std::move(labels)}});
    }
    // Set even when nothing was left out, so the caller gets 0 and not an older count.
    if (leftOut)
        *leftOut = withoutDate;
    const nlohmann::ordered_json document = {
        {"format", kHistoryJsonFormat}, {"version", kHistoryJsonVersion}, {"records", std::move(list)}};
    return document.dump(2) + "\n";
}

} // namespace lumitra
