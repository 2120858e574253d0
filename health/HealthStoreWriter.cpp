#include "health/HealthStoreWriter.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Log.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace lumitra {
namespace {

struct HealthState {
    std::shared_ptr<HealthPlatform> platform;
    HealthStoreWriter::PermissionQuestionListener questionListener;
    std::shared_ptr<HealthStore> healthStore;
    bool openFailed = false; // set-up could not open the store
};

HealthState& state()
{
    // At exit the last connection finishes its queued saves while this is
    // destroyed; the log must still be there, so it is set up first (removing
    // an id that was never given out only does that).
    static const bool logReady = (Log::removeSink(0), true);
    static HealthState instance;
    (void)logReady;
    return instance;
}

const std::vector<HealthQuantityType>& writeSet()
{
    static std::once_flag once;
    static std::vector<HealthQuantityType> types;
    std::call_once(once, [] {
        types.push_back(*HealthQuantityType::forIdentifier(kHeartRateType));
        types.push_back(*HealthQuantityType::forIdentifier(kOxygenSaturationType));
    });
    return types;
}

bool healthDataAvailable()
{
    const auto& platform = state().platform;
    return platform && platform->isHealthDataAvailable();
}

// Halves away from zero: 72.5 gives 73.
double roundedToWhole(double value) { return std::round(value); }

void write(std::string_view identifier, const HealthUnit& unit, double value, const char* refusal,
           const HealthStoreWriter::WriteFailure& onFailure)
{
    if (!healthDataAvailable())
        return;
    const auto healthStore = state().healthStore;
    if (!healthStore && state().openFailed) {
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
    healthStore->save(sample, [onFailure](bool success, const std::optional<HealthStoreError>& error) {
        if (success) {
            Console::print("success....");
            return;
        }
        Console::print("error....");
        const std::string why = error ? error->description : std::string("the health store gave no reason");
        if (onFailure)
            onFailure(why);
        else
            LUMITRA_ERROR("Writing to the health store failed: %s", why.c_str());
    });
}

} // namespace

void HealthStoreWriter::askPermission()
{
    if (!healthDataAvailable()) {
        Console::print("HK not available.");
        return;
    }
    auto& s = state();
    const PermissionQuestionListener listener = s.questionListener;
    if (listener)
        listener(PermissionQuestion::Asked);
    s.healthStore = s.platform->createHealthStore();
    s.openFailed = !s.healthStore;
    if (!s.healthStore)
        return;
    s.healthStore->requestSharing(
        writeSet(), {}, [listener](bool success, const std::optional<HealthStoreError>& error) {
            if (listener)
                listener(PermissionQuestion::Answered);
            if (success)
                Console::print("User completed authorisation request.");
            else
                Console::print("The user cancelled the authorisation request. " +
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

void HealthStoreWriter::setHealthPlatform(std::shared_ptr<HealthPlatform> platform)
{
    state().platform = std::move(platform);
}
void HealthStoreWriter::setPermissionQuestionListener(PermissionQuestionListener listener)
{
    state().questionListener = std::move(listener);
}
void HealthStoreWriter::resetSharedHealthStore()
{
    state().healthStore.reset();
    state().openFailed = false;
}

} // namespace lumitra
