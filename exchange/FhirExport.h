#pragma once

#include "exchange/ExportStream.h"
#include "platform/foundation/DeviceLocale.h"
#include "platform/health/HealthStore.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace lumitra::exchange {

// A FHIR R4 Bundle of type "collection": the Device that measured (Lumitra
// itself) and one vital-signs Observation per value, each referring to the
// device. Ids are name-based UUIDs of the record's contents, so exporting
// the same history twice gives the same ids.
struct FhirExportCounts {
    size_t observations = 0;
    size_t leftOut = 0; // records without a date, samples of other types or units
};

// The records of an export: the source hands all of them, in history order,
// to each of the visitors in turn, from one reading of the history; false
// when they could not be read.
using RecordVisitor = std::function<void(const history::MeasurementRecord& record)>;
using RecordSource = std::function<bool(std::span<const RecordVisitor> rounds)>;

// One heart-rate Observation (LOINC 8867-4, /min) and one SpO2 Observation
// (LOINC 59408-5 and 2708-6, %) per record, a value of 0 meaning none; the
// record's labels are coded notes on both. Written observation by
// observation: the source goes over the records three times (the bundle's
// id, at its top, is a digest of every observation's id, and identical
// records are told apart by their occurrence), holding none of them. False
// when the source or the stream failed.
bool writeFhirExportOfRecords(const RecordSource& records, const platform::foundation::DeviceLocale& locale,
                              ExportStream& out, FhirExportCounts& counts);
// The export's rounds read through the history store's visits; `visited`
// counts the records of the first round, each record once.
using StoreRead = std::function<bool(std::span<const history::HistoryStore::RecordVisit> rounds)>;
RecordSource recordSourceOfStore(StoreRead read, size_t& visited);
// One Observation per heart-rate or oxygen-saturation sample of the health store.
bool writeFhirExportOfSamples(const std::vector<platform::health::HealthSample>& samples,
                              const platform::foundation::DeviceLocale& locale, ExportStream& out, FhirExportCounts& counts);

// The same as text, for what holds it whole anyway (a mail's attachment).
struct FhirExport {
    std::string text;
    FhirExportCounts counts;
};
FhirExport fhirExportOfRecords(const std::vector<history::MeasurementRecord>& records, const platform::foundation::DeviceLocale& locale);
FhirExport fhirExportOfSamples(const std::vector<platform::health::HealthSample>& samples, const platform::foundation::DeviceLocale& locale);

} // namespace lumitra::exchange
