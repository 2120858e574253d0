#pragma once

#include "platform/foundation/Instant.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::platform::health {

inline constexpr std::string_view kHeartRateType = "HKQuantityTypeIdentifierHeartRate";
inline constexpr std::string_view kOxygenSaturationType = "HKQuantityTypeIdentifierOxygenSaturation";

// The value objects of a health store: a quantity type, a unit, a quantity
// and a quantity sample.
struct HealthQuantityType {
    std::string identifier;
    // The type of a known identifier (heart rate, oxygen saturation); nullopt otherwise.
    static std::optional<HealthQuantityType> forIdentifier(std::string_view identifier);
    bool operator==(const HealthQuantityType&) const = default;
};

struct HealthUnit {
    std::string unitString;
    static HealthUnit fromString(std::string_view unitString);
    // Percent, whose values are fractions (0.97 is 97 %).
    static HealthUnit percent();
    bool operator==(const HealthUnit&) const = default;
};

struct HealthQuantity {
    HealthUnit unit;
    double value = 0;
    static HealthQuantity of(HealthUnit unit, double value);
};

struct HealthSample {
    HealthQuantityType quantityType;
    HealthQuantity quantity;
    foundation::Instant startDate;
    foundation::Instant endDate;
    static HealthSample of(HealthQuantityType type, HealthQuantity quantity, foundation::Instant startDate, foundation::Instant endDate);
};

// The sharing permission of one type, with the platform's numbers.
enum class SharingPermission { Undecided = 0, Denied = 1, Allowed = 2 };

struct HealthStoreError {
    std::string description;
};

// Called once, on a thread of the store's own.
using HealthStoreCompletion = std::function<void(bool success, std::optional<HealthStoreError> error)>;

// One connection to a health store.
class HealthStore {
public:
    virtual ~HealthStore() = default;
    // Asks the user about every type whose permission is still undecided.
    virtual void requestSharing(const std::vector<HealthQuantityType>& shareTypes,
                                const std::vector<HealthQuantityType>& readTypes, HealthStoreCompletion completion) = 0;
    virtual SharingPermission sharingPermission(const HealthQuantityType& type) = 0;
    // The user's own change of an answer, as the platform's settings make it;
    // false when it cannot be kept.
    virtual bool setSharingPermission(const HealthQuantityType& type, SharingPermission permission) = 0;
    virtual void save(const HealthSample& sample, HealthStoreCompletion completion) = 0;
};

// Where health stores come from on this machine.
class HealthPlatform {
public:
    virtual ~HealthPlatform() = default;
    virtual bool isHealthDataAvailable() = 0;
    // A new connection; nullptr when none can be made.
    virtual std::shared_ptr<HealthStore> createHealthStore() = 0;
};

} // namespace lumitra::platform::health
