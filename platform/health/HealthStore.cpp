/*
 * Builds the health value objects from their parts; only the quantity type is checked, against the
 * two identifiers known here.
 */
#include "platform/health/HealthStore.h"

namespace lumitra {

std::optional<HKQuantityType> HKQuantityType::quantityTypeForIdentifier(std::string_view identifier)
{
    if (identifier == HKQuantityTypeIdentifierHeartRate || identifier == HKQuantityTypeIdentifierOxygenSaturation)
        return HKQuantityType{std::string(identifier)};
    return std::nullopt;
}

// Any text is taken as a unit, so a unit read back from the database compares equal to the one
// saved.
HKUnit HKUnit::unitFromString(std::string_view unitString) { return HKUnit{std::string(unitString)}; }
HKUnit HKUnit::percentUnit() { return HKUnit{"%"}; }

HKQuantity HKQuantity::quantityWithUnit(HKUnit unit, double value) { return HKQuantity{std::move(unit), value}; }

HKQuantitySample HKQuantitySample::quantitySampleWithType(HKQuantityType type, HKQuantity quantity, Instant startDate,
                                                          Instant endDate)
{
    // The dates are kept as given; an end before the start is not refused.
    return HKQuantitySample{std::move(type), std::move(quantity), startDate, endDate};
}

} // namespace lumitra
