#include "health/HealthStoreWriter.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Log.h"

#include <cmath>
#include <vector>

namespace lumitra {
namespace {

// Built once, never changed.
const std::vector<HealthQuantityType>& writeSet()
{
    static const std::vector<HealthQuantityType> types = {*HealthQuantityType::forIdentifier(kHeartRateType),
                                                          *HealthQuantityType::forIdentifier(kOxygenSaturationType)};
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

void HealthStoreWriter::write(std::string_view identifier, const HealthUnit& unit, double value, const char* refusal,
                              const WriteFailure& onFailure)
{
    if (!healthDataAvailable())
        return;
    const auto healthStore = healthStore_;
    if (!healthStore && openFailed_) {
        // The caller tells the user; without one, the log does.
        if (onFailure)
            onFailure("the health store could not be opened");
        else
            LUMITRA_ERROR("Nothing was written to the health store: it could not be opened");
        return;
    }
    const auto type = HealthQuantityType::forIdentifier(identifier);
    if (!type || !healthStore || healthStore->sharingPermission(*type) != SharingPermission::Allowed) {
        LUMITRA_INFO("%s", refusal);
        return;
    }
    const HealthQuantity quantity = HealthQuantity::of(unit, value);
    const Instant start = Clock::now();
    const Instant end = Clock::now();
    const HealthSample sample = HealthSample::of(*type, quantity, start, end);
    // The store answers on its own thread; it is gone before the console.
    healthStore->save(sample, [console = console_, onFailure](bool success,
                                                              const std::optional<HealthStoreError>& error) {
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
    const PermissionQuestionListener listener = questionListener_;
    if (listener)
        listener(PermissionQuestion::Asked);
    healthStore_ = platform_->createHealthStore();
    openFailed_ = !healthStore_;
    if (!healthStore_)
        return;
    healthStore_->requestSharing(
        writeSet(), {}, [console = console_, listener](bool success, const std::optional<HealthStoreError>& error) {
            if (listener)
                listener(PermissionQuestion::Answered);
            if (!console)
                return;
            if (success)
                console->print("User completed authorisation request.");
            else
                console->print("The user cancelled the authorisation request. " +
                               (error ? error->description : std::string("(null)")));
        });
}

void HealthStoreWriter::writeHeartrate(double heartrate, WriteFailure onFailure)
{
    write(kHeartRateType, HealthUnit::fromString("count/min"), roundedToWhole(heartrate),
          "I'm sorry. Not authorized to write hr.", onFailure);
}

void HealthStoreWriter::writeSpo2(double spo2, WriteFailure onFailure)
{
    write(kOxygenSaturationType, HealthUnit::percent(), roundedToWhole(spo2) / 100.0,
          "I'm sorry. Not authorized to write spo2.", onFailure);
}

void HealthStoreWriter::setHealthPlatform(std::shared_ptr<HealthPlatform> platform) { platform_ = std::move(platform); }
void HealthStoreWriter::setPermissionQuestionListener(PermissionQuestionListener listener)
{
    questionListener_ = std::move(listener);
}
void HealthStoreWriter::closeHealthStore()
{
    healthStore_.reset();
    openFailed_ = false;
}

} // namespace lumitra
