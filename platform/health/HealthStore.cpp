/*
 * Builds the health value objects by moving or copying the given parts into them; only
 * forIdentifier turns input away.
 */
#include "platform/health/HealthStore.h"

namespace lumitra::platform::health {

std::optional<HealthQuantityType> HealthQuantityType::forIdentifier(std::string_view identifier)
{
    // The match is exact, case included, and any other text gives nullopt.
    if (identifier == kHeartRateType || identifier == kOxygenSaturationType)
        return HealthQuantityType{std::string(identifier)};
    return std::nullopt;
}

// Any text is accepted and kept unchanged; units compare by it, so fromString("%") equals
// percent().
HealthUnit HealthUnit::fromString(std::string_view unitString) { return HealthUnit{std::string(unitString)}; }
HealthUnit HealthUnit::percent() { return HealthUnit{"%"}; }

HealthQuantity HealthQuantity::of(HealthUnit unit, double value) { return HealthQuantity{std::move(unit), value}; }

HealthSample HealthSample::of(HealthQuantityType type, HealthQuantity quantity, foundation::Instant startDate, foundation::Instant endDate)
{
    return HealthSample{std::move(type), std::move(quantity), startDate, endDate};
}

} // namespace lumitra::platform::health
