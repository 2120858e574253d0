#pragma once

#include "platform/health/HealthStore.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lumitra {

class Console;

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
    explicit HealthStoreWriter(Console& console) : console_(&console) {}
    HealthStoreWriter(const HealthStoreWriter&) = delete;
    HealthStoreWriter& operator=(const HealthStoreWriter&) = delete;

    // Creates a new health-store connection and asks permission to write
    // heart rate and oxygen saturation (reading nothing).
    void askPermission();

    // Heart rate rounded to whole beats a minute ("count/min").
    void writeHeartrate(double heartrate, WriteFailure onFailure = {});
    // SpO2 in percent, rounded to a whole percent, written as a fraction.
    void writeSpo2(double spo2, WriteFailure onFailure = {});

    // The health platform of this machine; none installed: no health data.
    void setHealthPlatform(std::shared_ptr<HealthPlatform> platform);
    // Told when the permission question is asked and when it is answered.
    void setPermissionQuestionListener(PermissionQuestionListener listener);
    // Drops the connection, as before the permission was first asked.
    void closeHealthStore();

private:
    bool healthDataAvailable() const;
    void write(std::string_view identifier, const HealthUnit& unit, double value, const char* refusal,
               const WriteFailure& onFailure);

    void print(std::string_view line) const;

    Console* console_ = nullptr;
    std::shared_ptr<HealthPlatform> platform_;
    PermissionQuestionListener questionListener_;
    std::shared_ptr<HealthStore> healthStore_;
    bool openFailed_ = false; // set-up could not open the store
};

} // namespace lumitra
