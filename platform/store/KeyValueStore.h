#pragma once

#include "platform/store/SqliteStoreFile.h"
#include "platform/store/StoreValue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::platform::store {

// The per-user key-value store: one SQLite file, one row per key, values in
// the self-describing byte form of StoreValueCodec. A list stored under a
// key is kept one row per item, so appending an item writes one row however
// long the list is; reading it back gives exactly the list. Every write is
// one transaction, on disk when it returns. See docs/storage.md.
class KeyValueStore {
public:
    static const SqliteStoreFormat& format();

    // Opens or creates the store at `file`; a damaged or foreign file is
    // moved aside (reported in `movedAside`, dated by `clock`) and a fresh
    // store started. Throws when the file can be neither used nor moved aside.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file,
                                               std::optional<MovedAsideFile>* movedAside = nullptr,
                                               foundation::Clock clock = {});

    // A fresh, empty store in memory only (file() is ":memory:").
    static std::unique_ptr<KeyValueStore> openInMemory();

    ~KeyValueStore();

    const std::filesystem::path& file() const { return file_; }

    // Damage found while the store is in use is handled as on opening: the
    // file is moved aside, a fresh store started (the read or write in
    // flight then goes to it), and `handler` told, outside the store's lock.
    // Without a handler it is logged.
    void onMovedAside(std::function<void(const MovedAsideFile&)> handler);

    // The value under `key`; nullopt when absent, or when it cannot be read
    // (logged). An item of a list that cannot be decoded is left out (logged).
    // With `error`, a read that failed sets it (and an absent key leaves it empty).
    std::optional<StoreValue> value(std::string_view key, std::string* error = nullptr) const;
    bool contains(std::string_view key) const;
    // Hands the items of the list under `key` to `visit` one at a time, the
    // last first, from one snapshot, until `visit` returns false; none when
    // the key is absent or holds no list. Items that cannot be decoded are
    // left out (logged), as value() leaves them out. So a long list is never
    // held whole. `visit` must not use the store. False (with `error`) when
    // the store cannot be read. With `datedFrom`, items dated before it may
    // be passed over unread; an item's date is the date under "date" of a
    // dictionary item. Items without a date are always visited, so the caller
    // still picks its period itself. `passedOver`, when given, is called for
    // each item passed over, in its place (an item gets a date only from a
    // value that was decoded, so each would have been visited).
    bool visitListFromLast(std::string_view key, const std::function<bool(StoreValue&& item)>& visit,
                           std::string* error = nullptr, std::optional<foundation::Instant> datedFrom = std::nullopt,
                           const std::function<void()>& passedOver = {}) const;
    // The same with each item's bytes, for a caller that decodes them into
    // a type of its own: `visit` gives whether to go on, or nullopt, with
    // `problem` set, for bytes it cannot decode (logged and left out).
    using EncodedItemVisit = std::function<std::optional<bool>(std::string_view encoded, std::string& problem)>;
    bool visitEncodedListFromLast(std::string_view key, const EncodedItemVisit& visit, std::string* error = nullptr,
                                  std::optional<foundation::Instant> datedFrom = std::nullopt,
                                  const std::function<void()>& passedOver = {}) const;
    // The same from the first item on, for a reader that writes the list out
    // in its order: each of `rounds` is handed every item in turn, all from
    // one snapshot (a reader that must go over the list more than once sees
    // the same items each time). With `datedFrom`, items dated before it may
    // be passed over.
    bool visitEncodedListFromFirst(std::string_view key, std::span<const EncodedItemVisit> rounds,
                                   std::string* error = nullptr,
                                   std::optional<foundation::Instant> datedFrom = std::nullopt) const;

    // The changes of one write transaction.
    class Batch {
    public:
        void set(std::string_view key, const StoreValue& value);
        void remove(std::string_view key);
        // Every key: the store as empty as a new one.
        void removeAll();
        // Appends to the list under `key`; when the key is absent or holds no
        // list, it then holds a list of this one item.
        void append(std::string_view key, const StoreValue& item);
        // The list items under `key` as stored, undecoded and in order, so
        // a rewrite keeps an item that no longer decodes; nullopt when the
        // key holds no list.
        std::optional<std::vector<std::string>> encodedItems(std::string_view key);
        // Makes `key` a list of exactly these encoded items.
        void setEncodedItems(std::string_view key, const std::vector<std::string>& items);
        // The first item of the list under `key` equal to `expected` is
        // replaced or removed; false, with nothing changed, when there is
        // none. The other items, those that cannot be decoded included, stay
        // as and where they are.
        bool replaceListItem(std::string_view key, const StoreValue& expected, const StoreValue& replacement);
        bool removeListItem(std::string_view key, const StoreValue& expected);
        // The value under `key` as this transaction sees it (read as value() reads it),
        // for a change that depends on what is stored.
        std::optional<StoreValue> value(std::string_view key);
        // Nothing of this transaction is kept; write() then gives false.
        void abandon() { abandoned_ = true; }

    private:
        friend class KeyValueStore;
        Batch(SqliteDatabase& database, const std::filesystem::path& file, bool itemDates)
            : database_(database), file_(file), itemDates_(itemDates)
        {
        }
        void insertItem(std::string_view key, std::int64_t position, std::string_view encoded,
                        std::optional<std::int64_t> date);
        std::optional<std::int64_t> findListItem(std::string_view key, const StoreValue& expected);
        SqliteDatabase& database_;
        const std::filesystem::path& file_;
        bool itemDates_;
        bool abandoned_ = false;
    };

    // Runs `changes` in one transaction, all or nothing. False when it
    // failed (logged, and said in `error` when given) or was abandoned; the
    // store is then as before.
    bool write(const std::function<void(Batch&)>& changes, std::string* error = nullptr);
    bool set(std::string_view key, const StoreValue& value);
    bool remove(std::string_view key);
    bool append(std::string_view key, const StoreValue& item);

private:
    KeyValueStore(std::filesystem::path file, OpenedSqliteStore opened);
    // Runs `operation` (with mutex_ held); when it finds the file damaged,
    // the store is replaced (`moved`) and `operation` runs again on the fresh
    // one. Throws SqliteError for other failures.
    void recovering(const std::function<void(SqliteDatabase&)>& operation, std::optional<MovedAsideFile>& moved) const;
    void tell(const std::optional<MovedAsideFile>& moved) const;
    // recovering() under mutex_, a failure handed to `failed` (still under
    // it), then the handler told; false when it failed.
    bool guarded(const std::function<void(SqliteDatabase&)>& operation,
                 const std::function<void(const SqliteError&)>& failed) const;
    enum class ItemOrder { FromFirst, FromLast };
    void visitItems(SqliteDatabase& database, std::string_view key, ItemOrder order, std::span<const EncodedItemVisit> rounds,
                    std::optional<foundation::Instant> datedFrom, const std::function<void()>& passedOver) const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    // Whether list items carry their dates (a store that could not be
    // given them is read without).
    mutable bool itemDates_ = false;
    mutable OpenedSqliteStore opened_;
    std::function<void(const MovedAsideFile&)> movedAsideHandler_;
};

} // namespace lumitra::platform::store
