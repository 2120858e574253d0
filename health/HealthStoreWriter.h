#pragma once

#include "platform/foundation/Console.h"
#include "platform/health/HealthStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumitra::health {

// Writes finished heart rates and SpO2 values to the health store, once the
// user has allowed it. A write that fails is told to the caller's handler;
// nothing here stops a measurement or touches the history. One run has one,
// in its AppContext; without a health platform there is no health data.
class HealthStoreWriter {
public:
    // Where the permission question stands, for the screen around it: asked
    // (the question comes up) or answered (it has gone). Answered comes on
    // the health store's own thread.
    enum class PermissionQuestion { Asked, Answered };
    using PermissionQuestionListener = std::function<void(PermissionQuestion)>;

    // Why a value could not be written; called on the health store's own
    // thread, or at once when there is no store to write to.
    using WriteFailure = std::function<void(const std::string& why)>;

    // What the platform's own messages say goes to `console`; without one
    // (a writer that never asks) they go nowhere.
    HealthStoreWriter() = default;
    explicit HealthStoreWriter(platform::foundation::Console& console) : console_(&console) {}
    HealthStoreWriter(const HealthStoreWriter&) = delete;
    HealthStoreWriter& operator=(const HealthStoreWriter&) = delete;

    // Creates a new health-store connection and asks permission to write
    // heart rate and oxygen saturation (reading nothing).
    void askPermission();

    // Heart rate rounded to whole beats a minute ("count/min"), measured at `at`.
    void writeHeartrate(double heartrate, platform::foundation::Instant at, WriteFailure onFailure = {});
    // SpO2 in percent, rounded to a whole percent, written as a fraction.
    void writeSpo2(double spo2, platform::foundation::Instant at, WriteFailure onFailure = {});

    // The user's answer for one of the types written (kHeartRateType,
    // kOxygenSaturationType), as it stands in the store; nullopt without
    // health data or a store that opens.
    std::optional<platform::health::SharingPermission> permission(std::string_view identifier);
    // Changes that answer; writes from now on follow it. False when there is
    // no store or it cannot keep the change.
    bool setPermission(std::string_view identifier, bool allowed);

    // The health platform of this machine; none installed: no health data.
    void setHealthPlatform(std::shared_ptr<platform::health::HealthPlatform> platform);
    // Told when the permission question is asked and when it is answered.
    void setPermissionQuestionListener(PermissionQuestionListener listener);
    // Drops the connection, as before the permission was first asked.
    void closeHealthStore();

private:
    bool healthDataAvailable() const;
    // The connection, made now when none was made yet; null when there is none.
    platform::health::HealthStore* openedStore();
    void write(std::string_view identifier, const platform::health::HealthUnit& unit, double value,
               platform::foundation::Instant at, const char* refusal,
               const WriteFailure& onFailure);

    void print(std::string_view line) const;

    platform::foundation::Console* console_ = nullptr;
    std::shared_ptr<platform::health::HealthPlatform> platform_;
    PermissionQuestionListener questionListener_;
    std::shared_ptr<platform::health::HealthStore> healthStore_;
    bool openFailed_ = false; // set-up could not open the store
};

} // namespace lumitra::health
