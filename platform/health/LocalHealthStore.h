#pragma once

#include "platform/health/HealthPermissionPrompt.h"
#include "platform/health/HealthStore.h"
#include "platform/queue/SerialWorker.h"
#include "platform/store/SqliteStoreFile.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace lumitra::platform::health {

// Our own health store: a SQLite file of quantity samples (type, unit,
// value, start, end) and a sharing permission per type. Permission requests
// and saves run on a worker thread of the store's, which also calls the
// completions, as the phone's store does.
class LocalHealthStore final : public HealthStore {
public:
    // Told about a file that could not be used and was moved aside, on
    // opening or in use; either is logged as well.
    using MovedAsideHandler = std::function<void(const store::MovedAsideFile&)>;

    static const store::SqliteStoreFormat& format();

    // Throws when the file can be neither used nor moved aside.
    LocalHealthStore(const std::filesystem::path& file, std::shared_ptr<HealthPermissionPrompt> prompt,
                     MovedAsideHandler onMovedAside = {});
    // Finishes the requests and saves still queued.
    ~LocalHealthStore() override;

    void requestSharing(const std::vector<HealthQuantityType>& shareTypes,
                        const std::vector<HealthQuantityType>& readTypes, HealthStoreCompletion completion) override;
    SharingPermission sharingPermission(const HealthQuantityType& type) override;
    bool setSharingPermission(const HealthQuantityType& type, SharingPermission permission) override;
    void save(const HealthSample& sample, HealthStoreCompletion completion) override;

    // Every stored sample, oldest first.
    std::vector<HealthSample> samples();
    // Returns once every request and save made so far has completed.
    void waitUntilIdle() { worker_.waitUntilIdle(); }

private:
    void answerRequest(const std::vector<HealthQuantityType>& shareTypes, const HealthStoreCompletion& completion);
    void store(const HealthSample& sample, const HealthStoreCompletion& completion);
    store::SqliteDatabase& database();
    // Damage found in use is handled as on opening: the file moved aside, a
    // fresh store started, the handler told. The failed request still fails.
    void replaceIfDamaged(const store::SqliteError& error);
    void tellMovedAside(const store::MovedAsideFile& moved) const;

    std::filesystem::path file_;
    std::shared_ptr<HealthPermissionPrompt> prompt_;
    MovedAsideHandler onMovedAside_;
    std::mutex mutex_; // one statement at a time on the connection
    store::OpenedSqliteStore opened_;
    queue::SerialWorker worker_; // last: stops first, while the connection is still open
};

// Health stores on this desktop: LocalHealthStore files, all in one file
// (in the run's data folder: see fileIn).
class LocalHealthPlatform final : public HealthPlatform {
public:
    LocalHealthPlatform(std::filesystem::path file, std::shared_ptr<HealthPermissionPrompt> prompt,
                        LocalHealthStore::MovedAsideHandler onMovedAside = {});

    // health.sqlite in a data folder.
    static std::filesystem::path fileIn(const std::filesystem::path& dataDirectory);

    bool isHealthDataAvailable() override { return true; }
    // nullptr (logged) when the store cannot be opened.
    std::shared_ptr<HealthStore> createHealthStore() override;

    // Returns once the stores still open have done what was asked of them
    // so far, the permission question included.
    void waitUntilIdle();

private:
    std::shared_ptr<HealthPermissionPrompt> prompt_;
    LocalHealthStore::MovedAsideHandler onMovedAside_;
    std::vector<std::weak_ptr<LocalHealthStore>> created_;
    std::filesystem::path file_;
};

} // namespace lumitra::platform::health
