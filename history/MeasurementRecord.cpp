/*
 * Checks label flags and compares records by content, following the shared pointers instead of
 * comparing their addresses.
 */
#include "history/MeasurementRecord.h"

#include "history/MeasurementRecordCodec.h"

namespace lumitra::history {

bool MeasurementRecord::hasLabel(int label) const
{
    return label >= 0 && label < kLabelCount && labels[static_cast<size_t>(label)];
}

bool MeasurementRecord::operator==(const MeasurementRecord& other) const
{
    if (heartrate != other.heartrate || spo2 != other.spo2 || date != other.date || labels != other.labels ||
        grade != other.grade || spo2Calibrated != other.spo2Calibrated || note != other.note ||
        customLabels != other.customLabels)
        return false;
    // Contents are compared only when both records have a detail; one detail against none is
    // already unequal.
    if (!detail != !other.detail || (detail && *detail != *other.detail))
        return false;
    // When either form is missing, the pointers are equal only if both are null.
    if (!storedForm || !other.storedForm)
        return storedForm == other.storedForm;
    return storedForm->value() == other.storedForm->value();
}

} // namespace lumitra::history
