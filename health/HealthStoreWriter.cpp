/*
 * Sends rounded measurements to the platform's health store and handles the permission that this
 * needs. Both public write methods go through write(), which checks the platform, the connection
 * and the permission in that order before it saves. It never opens a connection itself:
 * askPermission() makes a new one, and permission() and setPermission() make one through
 * openedStore() when there is none. These share healthStore_ and openFailed_, which tells a
 * connection that could not be made from one nobody asked for.
 */
#include "health/HealthStoreWriter.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/Log.h"

#include <cmath>
#include <vector>

namespace lumitra::health {
namespace {

// Built once, never changed.
const std::vector<platform::health::HealthQuantityType>& writeSet()
{
    static const std::vector<platform::health::HealthQuantityType> types = {*platform::health::HealthQuantityType::forIdentifier(platform::health::kHeartRateType),
                                                          *platform::health::HealthQuantityType::forIdentifier(platform::health::kOxygenSaturationType)};
    return types;
}

// Halves away from zero: 72.5 gives 73.
double roundedToWhole(double value) { return std::round(value); }

} // namespace

void HealthStoreWriter::print(std::string_view line) const
{
    if (console_)
        console_->print(line);
}

bool HealthStoreWriter::healthDataAvailable() const { return platform_ && platform_->isHealthDataAvailable(); }

void HealthStoreWriter::write(std::string_view identifier, const platform::health::HealthUnit& unit, double value,
                              platform::foundation::Instant at, const char* refusal, const WriteFailure& onFailure)
{
    // Without health data the value is dropped with no message, and onFailure is not called.
    if (!healthDataAvailable())
        return;
    const auto healthStore = healthStore_;
    // Only a failed opening reaches onFailure here; a connection that was never made falls through
    // to the refusal below, which is just logged.
    if (!healthStore && openFailed_) {
        // The caller tells the user; without one, the log does.
        if (onFailure)
            onFailure("the health store could not be opened");
        else
            LUMITRA_ERROR("Nothing was written to the health store: it could not be opened");
        return;
    }
    const auto type = platform::health::HealthQuantityType::forIdentifier(identifier);
    if (!type || !healthStore || healthStore->sharingPermission(*type) != platform::health::SharingPermission::Allowed) {
        LUMITRA_INFO("%s", refusal);
        return;
    }
    const platform::health::HealthQuantity quantity = platform::health::HealthQuantity::of(unit, value);
    const platform::health::HealthSample sample = platform::health::HealthSample::of(*type, quantity, at, at);
    // The store answers on its own thread; it is gone before the console.
    healthStore->save(sample, [console = console_, onFailure](
                                  bool success, const std::optional<platform::health::HealthStoreError>& error) {
        // The handler holds copies of the console pointer and onFailure but not `this`, so an
        // answer that comes late does not need the writer.
        const auto print = [console](std::string_view line) {
            if (console)
                console->print(line);
        };
        if (success) {
            print("success....");
            return;
        }
        print("error....");
        const std::string why = error ? error->description : std::string("the health store gave no reason");
        if (onFailure)
            onFailure(why);
        else
            LUMITRA_ERROR("Writing to the health store failed: %s", why.c_str());
    });
}

void HealthStoreWriter::askPermission()
{
    if (!healthDataAvailable()) {
        print("HK not available.");
        return;
    }
    // Copied so that Asked and Answered reach the same listener, even if another is set before the
    // answer comes.
    const PermissionQuestionListener listener = questionListener_;
    if (listener)
        listener(PermissionQuestion::Asked);
    // Replaces a connection that is already there, unlike openedStore().
    healthStore_ = platform_->createHealthStore();
    openFailed_ = !healthStore_;
    if (!healthStore_)
        return;
    healthStore_->requestSharing(
        writeSet(), {},
        [console = console_, listener](bool success, const std::optional<platform::health::HealthStoreError>& error) {
            if (listener)
                listener(PermissionQuestion::Answered);
            if (!console)
                return;
            // Nothing of the answer is kept here: write() asks the store for the type's permission
            // each time.
            if (success)
                console->print("User completed authorisation request.");
            else
                console->print("The user cancelled the authorisation request. " +
                               (error ? error->description : std::string("(null)")));
        });
}

void HealthStoreWriter::writeHeartrate(double heartrate, platform::foundation::Instant at, WriteFailure onFailure)
{
    write(platform::health::kHeartRateType, platform::health::HealthUnit::fromString("count/min"), roundedToWhole(heartrate), at,
          "I'm sorry. Not authorized to write hr.", onFailure);
}

void HealthStoreWriter::writeSpo2(double spo2, platform::foundation::Instant at, WriteFailure onFailure)
{
    // Rounded before the division: 97.6 becomes 98 and is written as 0.98, while rounding the
    // fraction itself would give 1.
    write(platform::health::kOxygenSaturationType, platform::health::HealthUnit::percent(), roundedToWhole(spo2) / 100.0, at,
          "I'm sorry. Not authorized to write spo2.", onFailure);
}

// The pointer is borrowed from healthStore_, so it must not be kept past closeHealthStore() or
// askPermission(). After a failed opening healthStore_ is still null, so the next call tries
// again, and a success clears openFailed_.
platform::health::HealthStore* HealthStoreWriter::openedStore()
{
    if (!healthDataAvailable())
        return nullptr;
    if (!healthStore_) {
        healthStore_ = platform_->createHealthStore();
        openFailed_ = !healthStore_;
    }
    return healthStore_.get();
}

std::optional<platform::health::SharingPermission> HealthStoreWriter::permission(std::string_view identifier)
{
    // The type is looked up first, so an unknown identifier opens no connection and gives nullopt.
    const auto type = platform::health::HealthQuantityType::forIdentifier(identifier);
    platform::health::HealthStore* store = type ? openedStore() : nullptr;
    if (!store)
        return std::nullopt;
    return store->sharingPermission(*type);
}

bool HealthStoreWriter::setPermission(std::string_view identifier, bool allowed)
{
    const auto type = platform::health::HealthQuantityType::forIdentifier(identifier);
    platform::health::HealthStore* store = type ? openedStore() : nullptr;
    return store && store->setSharingPermission(*type, allowed ? platform::health::SharingPermission::Allowed
                                                               : platform::health::SharingPermission::Denied);
}

void HealthStoreWriter::setHealthPlatform(std::shared_ptr<platform::health::HealthPlatform> platform) { platform_ = std::move(platform); }
void HealthStoreWriter::setPermissionQuestionListener(PermissionQuestionListener listener)
{
    questionListener_ = std::move(listener);
}
void HealthStoreWriter::closeHealthStore()
{
    healthStore_.reset();
    // Cleared as well, or the next write would report a failed opening to onFailure instead of
    // counting as not yet asked.
    openFailed_ = false;
}

} // namespace lumitra::health
