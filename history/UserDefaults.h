#pragma once

#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreValue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumitra::history {

// The user's defaults: typed access to the key-value store in the data
// directory. Every read goes to the store; every write is committed to disk
// before it returns.
class UserDefaults {
public:
    // Told about a file that could not be used and was moved aside, when the
    // store opens or later in use.
    using MovedAsideHandler = std::function<void(const platform::store::MovedAsideFile&)>;

    // Where a data folder keeps them: defaults.sqlite there.
    static std::filesystem::path fileIn(const std::filesystem::path& dataDirectory);
    // The store of a data folder, which is made when missing. A damaged or
    // foreign file found there is moved aside and the handler told where.
    static std::unique_ptr<UserDefaults> openIn(const std::filesystem::path& dataDirectory,
                                                MovedAsideHandler onMovedAside = {});
    // A fresh, empty store in memory only: for runs that must leave nothing
    // behind (the evaluation).
    static std::unique_ptr<UserDefaults> inMemory();

    // Opens the store at `file`. When it can be neither opened nor moved
    // aside, every read gives nothing and every write fails (both logged).
    explicit UserDefaults(const std::filesystem::path& file, MovedAsideHandler onMovedAside = {});

    // The stored list; nullopt when absent or not a list.
    std::optional<platform::store::StoreValue::List> arrayForKey(std::string_view key) const;
    // The stored number (double or float), as a float; 0 when absent or not a number.
    float floatForKey(std::string_view key) const;
    // The stored text; nullopt when absent or not a text.
    std::optional<std::string> stringForKey(std::string_view key) const;
    // Any stored value; nullopt when absent. With `error`, a store that is
    // not open or a read that failed sets it.
    std::optional<platform::store::StoreValue> valueForKey(std::string_view key, std::string* error = nullptr) const;
    // Whether anything is stored under `key`, without reading it.
    bool hasValueForKey(std::string_view key) const;
    // The items of the list under `key`, the last first, one at a time (see
    // KeyValueStore::visitListFromLast). False, with `error`, when the store
    // is not open or cannot be read.
    bool visitListFromLast(std::string_view key, const std::function<bool(platform::store::StoreValue&& item)>& visit,
                           std::string* error = nullptr, std::optional<platform::foundation::Instant> datedFrom = std::nullopt,
                           const std::function<void()>& passedOver = {}) const;
    bool visitEncodedListFromLast(std::string_view key, const platform::store::KeyValueStore::EncodedItemVisit& visit,
                                  std::string* error = nullptr, std::optional<platform::foundation::Instant> datedFrom = std::nullopt,
                                  const std::function<void()>& passedOver = {}) const;
    bool visitEncodedListFromFirst(std::string_view key, std::span<const platform::store::KeyValueStore::EncodedItemVisit> rounds,
                                   std::string* error = nullptr,
                                   std::optional<platform::foundation::Instant> datedFrom = std::nullopt) const;

    // Each write is true when it reached the disk; a failure is logged.
    bool setObject(const platform::store::StoreValue& value, std::string_view key);
    bool setFloat(float value, std::string_view key);
    bool setBool(bool value, std::string_view key);
    bool removeObjectForKey(std::string_view key);
    // Appends to the list under `key` in one write, as if the list were read,
    // extended and written back; a key without a list then holds [item].
    bool addObject(const platform::store::StoreValue& item, std::string_view key, std::string* error = nullptr);
    // Several changes in one write: all of them or none reach the disk. With
    // `error`, a failure says there what went wrong.
    bool writeTogether(const std::function<void(platform::store::KeyValueStore::Batch&)>& changes, std::string* error = nullptr);

    // Removes everything in one write; false when the store is not open or
    // the write failed.
    bool clear();

    // Called after each write that reached the disk, on the writing thread:
    // how another part of the window learns that what it shows may be stale.
    // Returns a token that removes the observer again.
    int addWriteObserver(std::function<void()> observer);
    void removeWriteObserver(int token);

    // Where the data lives; empty when the store could not be opened.
    std::filesystem::path file() const;

private:
    explicit UserDefaults(std::unique_ptr<platform::store::KeyValueStore> store);

    std::unique_ptr<platform::store::KeyValueStore> store_;
    std::string openProblem_; // why the store is not open
    mutable std::mutex observersMutex_;
    std::vector<std::pair<int, std::function<void()>>> writeObservers_;
    int nextObserverToken_ = 1;
};

} // namespace lumitra::history
