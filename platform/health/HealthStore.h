#pragma once

#include "platform/foundation/Instant.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra {

inline constexpr std::string_view HKQuantityTypeIdentifierHeartRate = "HKQuantityTypeIdentifierHeartRate";
inline constexpr std::string_view HKQuantityTypeIdentifierOxygenSaturation = "HKQuantityTypeIdentifierOxygenSaturation";

// The value objects of a health store: a quantity type, a unit, a quantity
// and a quantity sample.
struct HKQuantityType {
    std::string identifier;
    // The type of a known identifier (heart rate, oxygen saturation); nullopt otherwise.
    static std::optional<HKQuantityType> quantityTypeForIdentifier(std::string_view identifier);
    bool operator==(const HKQuantityType&) const = default;
};

struct HKUnit {
    std::string unitString;
    static HKUnit unitFromString(std::string_view unitString);
    // Percent, whose values are fractions (0.97 is 97 %).
    static HKUnit percentUnit();
    bool operator==(const HKUnit&) const = default;
};

struct HKQuantity {
    HKUnit unit;
    double value = 0;
    static HKQuantity quantityWithUnit(HKUnit unit, double value);
};

struct HKQuantitySample {
    HKQuantityType quantityType;
    HKQuantity quantity;
    Instant startDate;
    Instant endDate;
    static HKQuantitySample quantitySampleWithType(HKQuantityType type, HKQuantity quantity, Instant startDate,
                                                   Instant endDate);
};

// The sharing permission of one type, with the platform's numbers.
enum class HKAuthorizationStatus { NotDetermined = 0, SharingDenied = 1, SharingAuthorized = 2 };

struct HealthStoreError {
    std::string description;
};

// Called once, on a thread of the store's own.
using HealthStoreCompletion = std::function<void(bool success, std::optional<HealthStoreError> error)>;

// One connection to a health store.
class HKHealthStore {
public:
    virtual ~HKHealthStore() = default;
    // Asks the user about every type whose permission is still undecided.
    virtual void requestAuthorizationToShareTypes(const std::vector<HKQuantityType>& shareTypes,
                                                  const std::vector<HKQuantityType>& readTypes,
                                                  HealthStoreCompletion completion) = 0;
    virtual HKAuthorizationStatus authorizationStatusForType(const HKQuantityType& type) = 0;
    virtual void saveObject(const HKQuantitySample& sample, HealthStoreCompletion completion) = 0;
};

// Where health stores come from on this machine.
class HealthPlatform {
public:
    virtual ~HealthPlatform() = default;
    virtual bool isHealthDataAvailable() = 0;
    // A new connection; nullptr when none can be made.
    virtual std::shared_ptr<HKHealthStore> createHealthStore() = 0;
};

} // namespace lumitra
