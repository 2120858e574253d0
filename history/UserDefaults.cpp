/*
 * Reads and writes the user's settings through one key-value store, and goes on answering when
 * that store could not be opened: reads then give nothing, writes return false, and openProblem_
 * holds the reason. The typed getters go through valueForKey(), while the list visits and
 * hasValueForKey() check the store themselves. Every change, a single value or a full clear,
 * becomes a batch handed to writeTogether(), which commits it and then calls the write observers.
 * The observer list has its own mutex, which is not held while observers run.
 */
#include "history/UserDefaults.h"

#include "platform/foundation/Log.h"
#include "platform/store/PrivateFiles.h"

namespace lumitra::history {
namespace {

constexpr const char* kStoreFileName = "defaults.sqlite";

} // namespace

std::filesystem::path UserDefaults::fileIn(const std::filesystem::path& dataDirectory)
{
    return dataDirectory / kStoreFileName;
}

std::unique_ptr<UserDefaults> UserDefaults::openIn(const std::filesystem::path& dataDirectory,
                                                   MovedAsideHandler onMovedAside)
{
    try {
        platform::store::makePrivateFolder(dataDirectory);
    } catch (const std::filesystem::filesystem_error& error) {
        // A folder that cannot be made does not end the call: the opening is still tried, and if
        // that fails too the object returned has no store and keeps the reason.
        LUMITRA_ERROR("The data folder %s cannot be made: %s", dataDirectory.c_str(), error.what());
    }
    return std::make_unique<UserDefaults>(fileIn(dataDirectory), std::move(onMovedAside));
}

std::unique_ptr<UserDefaults> UserDefaults::inMemory()
{
    // Plain new, because the constructor taking a store is private and std::make_unique could not
    // reach it.
    return std::unique_ptr<UserDefaults>(new UserDefaults(platform::store::KeyValueStore::openInMemory()));
}

// Goes through writeTogether(), so observers hear of the clearing as of any other change.
bool UserDefaults::clear()
{
    return writeTogether([](platform::store::KeyValueStore::Batch& batch) { batch.removeAll(); });
}

UserDefaults::UserDefaults(std::unique_ptr<platform::store::KeyValueStore> store) : store_(std::move(store)) {}

// Does not throw when the store fails to open: the exception is caught and its text kept for later
// callers, so whoever builds this gets a usable object either way.
UserDefaults::UserDefaults(const std::filesystem::path& file, MovedAsideHandler onMovedAside)
{
    // One closure serves both moments: a file moved aside during the opening, told before this
    // constructor returns, and one moved aside later, told through the store. It owns the handler,
    // since the parameter is gone by then.
    const auto tell = [onMovedAside = std::move(onMovedAside)](const platform::store::MovedAsideFile& moved) {
        LUMITRA_ERROR("%s", platform::store::describeMovedAside(moved, platform::store::KeyValueStore::format().description).c_str());
        if (onMovedAside)
            onMovedAside(moved);
    };
    try {
        std::optional<platform::store::MovedAsideFile> movedAside;
        store_ = platform::store::KeyValueStore::open(file, &movedAside);
        if (movedAside)
            tell(*movedAside);
        store_->onMovedAside(tell);
    } catch (const std::exception& error) {
        openProblem_ = "the settings store " + file.string() + " cannot be opened: " + error.what();
        LUMITRA_ERROR("The settings store %s cannot be opened, nothing will be kept: %s", file.c_str(),
                      error.what());
    }
}

std::filesystem::path UserDefaults::file() const { return store_ ? store_->file() : std::filesystem::path(); }

std::optional<platform::store::StoreValue::List> UserDefaults::arrayForKey(std::string_view key) const
{
    auto value = valueForKey(key);
    if (!value || !value->list())
        return std::nullopt;
    // The value is this call's own copy, so its list can be moved out without touching what is
    // stored.
    return std::move(*value->list());
}

// An absent key, a value of another type and a stored 0 all give 0; ask hasValueForKey() where the
// difference matters. A stored double is narrowed, so 0.1 comes back as the nearest float.
float UserDefaults::floatForKey(std::string_view key) const
{
    const auto value = valueForKey(key);
    const auto number = value ? value->number() : std::nullopt;
    return number ? static_cast<float>(*number) : 0.0f;
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const
{
    auto value = valueForKey(key);
    if (!value || !value->text())
        return std::nullopt;
    return *value->text();
}

// Without `error`, an absent key and a store that is not open look the same to the caller. Code
// that would overwrite what it failed to read should pass it.
std::optional<platform::store::StoreValue> UserDefaults::valueForKey(std::string_view key, std::string* error) const
{
    if (!store_) {
        if (error)
            *error = openProblem_;
        return std::nullopt;
    }
    return store_->value(key, error);
}

// When the store is not open, neither `visit` nor `passedOver` is called, and the false return is
// what tells this from an empty list.
bool UserDefaults::visitListFromLast(std::string_view key, const std::function<bool(platform::store::StoreValue&&)>& visit,
                                     std::string* error, std::optional<platform::foundation::Instant> datedFrom,
                                     const std::function<void()>& passedOver) const
{
    if (!store_) {
        if (error)
            *error = openProblem_;
        return false;
    }
    return store_->visitListFromLast(key, visit, error, datedFrom, passedOver);
}

bool UserDefaults::visitEncodedListFromLast(std::string_view key, const platform::store::KeyValueStore::EncodedItemVisit& visit,
                                            std::string* error, std::optional<platform::foundation::Instant> datedFrom,
                                            const std::function<void()>& passedOver) const
{
    if (!store_) {
        if (error)
            *error = openProblem_;
        return false;
    }
    return store_->visitEncodedListFromLast(key, visit, error, datedFrom, passedOver);
}

bool UserDefaults::visitEncodedListFromFirst(std::string_view key, std::span<const platform::store::KeyValueStore::EncodedItemVisit> rounds,
                                             std::string* error, std::optional<platform::foundation::Instant> datedFrom) const
{
    if (!store_) {
        if (error)
            *error = openProblem_;
        return false;
    }
    return store_->visitEncodedListFromFirst(key, rounds, error, datedFrom);
}

// Also false when the store is not open, so false alone does not prove that nothing was ever
// stored.
bool UserDefaults::hasValueForKey(std::string_view key) const { return store_ && store_->contains(key); }

bool UserDefaults::setObject(const platform::store::StoreValue& value, std::string_view key)
{
    // The lambda may capture by reference because the write is finished, or has failed, before
    // this returns.
    return writeTogether([&](platform::store::KeyValueStore::Batch& batch) { batch.set(key, value); });
}

// Each call is a write of its own: three setFloat() calls run the observers three times, one
// writeTogether() with three sets runs them once.
bool UserDefaults::setFloat(float value, std::string_view key) { return setObject(platform::store::StoreValue(value), key); }
bool UserDefaults::setBool(bool value, std::string_view key) { return setObject(platform::store::StoreValue(value), key); }

bool UserDefaults::removeObjectForKey(std::string_view key)
{
    return writeTogether([&](platform::store::KeyValueStore::Batch& batch) { batch.remove(key); });
}

bool UserDefaults::addObject(const platform::store::StoreValue& item, std::string_view key, std::string* error)
{
    return writeTogether([&](platform::store::KeyValueStore::Batch& batch) { batch.append(key, item); }, error);
}

// The one path by which changes reach the store. Observers are called only after a successful
// write, in the order they were added, and before this returns.
bool UserDefaults::writeTogether(const std::function<void(platform::store::KeyValueStore::Batch&)>& changes, std::string* error)
{
    if (!store_) {
        // The opening already said that nothing will be kept, and why.
        LUMITRA_DEBUG("The settings store is not open; a change was not kept");
        if (error)
            *error = openProblem_;
        return false;
    }
    if (!store_->write(changes, error))
        return false;
    // The observers are copied under the lock and called after it is released, so one may add or
    // remove observers, itself included, without deadlock. Such a change counts from the next
    // write on; an observer that writes starts another round within this one.
    std::vector<std::function<void()>> observers;
    {
        const std::lock_guard<std::mutex> lock(observersMutex_);
        for (const auto& entry : writeObservers_)
            observers.push_back(entry.second);
    }
    for (const auto& observer : observers)
        observer();
    return true;
}

// Tokens count up from 1 and are not handed out again after a removal: with 1 and 2 given and 1
// removed, the next is 3.
int UserDefaults::addWriteObserver(std::function<void()> observer)
{
    const std::lock_guard<std::mutex> lock(observersMutex_);
    writeObservers_.emplace_back(nextObserverToken_, std::move(observer));
    return nextObserverToken_++;
}

// An unknown token changes nothing. A round already copied on another thread may still call the
// observer after this returns, so what it captures must last that long.
void UserDefaults::removeWriteObserver(int token)
{
    const std::lock_guard<std::mutex> lock(observersMutex_);
    std::erase_if(writeObservers_, [token](const auto& entry) { return entry.first == token; });
}

} // namespace lumitra::history
