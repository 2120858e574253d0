#pragma once

#include "platform/foundation/DeviceLocale.h"
#include "platform/health/HealthStore.h"
#include "history/MeasurementRecord.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace lumitra::exchange {

// A FHIR R4 Bundle of type "collection": the Device that measured (Lumitra
// itself) and one vital-signs Observation per value, each referring to the
// device. Ids are name-based UUIDs of the record's contents, so exporting
// the same history twice gives the same ids.
struct FhirExport {
    nlohmann::ordered_json bundle;
    size_t observations = 0;
    size_t leftOut = 0; // records without a date, samples of other types or units
};

// One heart-rate Observation (LOINC 8867-4, /min) and one SpO2 Observation
// (LOINC 59408-5 and 2708-6, %) per record, a value of 0 meaning none; the
// record's labels are coded notes on both.
FhirExport fhirExportOfRecords(const std::vector<history::MeasurementRecord>& records, const platform::foundation::DeviceLocale& locale);
// One Observation per heart-rate or oxygen-saturation sample of the health store.
FhirExport fhirExportOfSamples(const std::vector<platform::health::HealthSample>& samples, const platform::foundation::DeviceLocale& locale);

} // namespace lumitra::exchange
