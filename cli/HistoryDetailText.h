#pragma once

#include "platform/foundation/DeviceLocale.h"

#include "history/MeasurementRecord.h"

#include <nlohmann/json.hpp>

#include <string>

namespace lumitra::cli {

// `history show POSITION`: one record with its detail, as text for a
// terminal and as one JSON object.
std::string recordDetailText(const history::MeasurementRecord& record, size_t position, size_t count,
                             const platform::foundation::DeviceLocale& locale);
nlohmann::ordered_json recordDetailJson(const history::MeasurementRecord& record, size_t position);

} // namespace lumitra::cli
