/*
 * Keeps health samples and per-type sharing permissions in one SQLite file and hands out stores on
 * it. Permission requests and saves are queued to a worker, while permission reads, permission
 * changes and sample listing run on the calling thread. Both sides reach the shared connection
 * through database() with mutex_ held. When a statement fails in a request, save or permission
 * call, the catch block runs after the lock is released and passes the error to replaceIfDamaged,
 * which takes the lock again to swap in a fresh file. The failed operation is reported to its
 * caller and not repeated.
 */
#include "platform/health/LocalHealthStore.h"

#include "platform/foundation/Log.h"

#include <sqlite3.h>

namespace lumitra::platform::health {
namespace {

// The id is left out of the insert, so SQLite assigns it, and samples() sorts by it. Dates are
// microseconds since 1970. A status is 0 for undecided, 1 for denied and 2 for allowed, and the
// CHECK makes any other number fail on writing. The type is the primary key, so a type has at most
// one status row.
constexpr const char* kSchema = R"sql(
CREATE TABLE quantity_samples (
    id INTEGER PRIMARY KEY,
    type_identifier TEXT NOT NULL,
    unit TEXT NOT NULL,
    value REAL NOT NULL,
    start_date INTEGER NOT NULL,
    end_date INTEGER NOT NULL
);
CREATE TABLE sharing_authorization (
    type_identifier TEXT NOT NULL PRIMARY KEY,
    status INTEGER NOT NULL CHECK (status IN (0, 1, 2))
) WITHOUT ROWID;
)sql";

// The caller must hold mutex_, since this runs a statement on the shared connection.
SharingPermission readStatus(store::SqliteDatabase& database, const std::string& identifier)
{
    auto statement = database.prepare("SELECT status FROM sharing_authorization WHERE type_identifier = ?1");
    statement.bindText(1, identifier);
    // A type that was never asked about has no row and counts as undecided, the same as a stored
    // 0.
    if (!statement.step())
        return SharingPermission::Undecided;
    const auto status = statement.columnInteger(0);
    return status == 1   ? SharingPermission::Denied
           : status == 2 ? SharingPermission::Allowed
                         : SharingPermission::Undecided;
}

} // namespace

const store::SqliteStoreFormat& LocalHealthStore::format()
{
    // Built on the first call and shared from then on, so the returned reference stays valid. The
    // table list names the two tables that kSchema creates.
    static const store::SqliteStoreFormat value{"health store", 0x4c554d48 /* "LUMH" */, 1, kSchema,
                                         {"quantity_samples", "sharing_authorization"}};
    return value;
}

LocalHealthStore::LocalHealthStore(const std::filesystem::path& file, std::shared_ptr<HealthPermissionPrompt> prompt,
                                   MovedAsideHandler onMovedAside)
    : file_(file), prompt_(std::move(prompt)), onMovedAside_(std::move(onMovedAside))
{
    opened_ = store::openSqliteStore(file, format());
    // Without a handler the caller opened the file to read it (an export)
    // and the fresh store it finds says enough.
    if (opened_.movedAside && onMovedAside_)
        tellMovedAside(*opened_.movedAside);
}

// Logs first, then tells the handler if there is one. The constructor calls this only with a
// handler set, but replaceIfDamaged calls it either way, so damage found in use is logged even
// without a handler.
void LocalHealthStore::tellMovedAside(const store::MovedAsideFile& moved) const
{
    LUMITRA_ERROR("%s", store::describeMovedAside(moved, format().description).c_str());
    if (onMovedAside_)
        onMovedAside_(moved);
}

// Call with mutex_ held, and keep the reference no longer than the lock: replaceIfDamaged may
// exchange the connection afterwards. With no connection it throws an SqliteError, so the callers'
// catch blocks treat it like a failed statement.
store::SqliteDatabase& LocalHealthStore::database()
{
    if (!opened_.database)
        throw store::SqliteError(SQLITE_CANTOPEN, "the health store could not be started again after it was found damaged");
    return *opened_.database;
}

// Must be called without mutex_ held, because it locks the mutex itself and std::mutex is not
// recursive. The callers do so from their catch blocks, where the lock_guard of the try block is
// already gone.
void LocalHealthStore::replaceIfDamaged(const store::SqliteError& error)
{
    if (!store::isStoreDamage(error))
        return;
    // Filled under the lock but reported after it, so that the handler can call methods of this
    // store that lock mutex_.
    std::optional<store::MovedAsideFile> moved;
    {
        std::lock_guard lock(mutex_);
        // Without a connection there is nothing to replace. This is the case when the error came
        // from database() itself.
        if (!opened_.database)
            return;
        try {
            opened_ = store::replaceDamagedSqliteStore(file_, format(), std::move(opened_), error);
            moved = opened_.movedAside;
        } catch (const std::exception& failure) {
            LUMITRA_ERROR("The damaged health store %s cannot be replaced: %s", file_.c_str(), failure.what());
        }
    }
    if (moved)
        tellMovedAside(*moved);
}

// The queued tasks hold a plain this pointer, so they must have run before the members go away.
LocalHealthStore::~LocalHealthStore() { worker_.waitUntilIdle(); }

void LocalHealthStore::requestSharing(const std::vector<HealthQuantityType>& shareTypes,
                                      const std::vector<HealthQuantityType>&, HealthStoreCompletion completion)
{
    // The types and the completion are copied or moved into the task, because the caller's
    // arguments may be gone when the worker runs it. The read types are not used.
    worker_.post([this, shareTypes, completion = std::move(completion)] { answerRequest(shareTypes, completion); });
}

// Runs on the worker in three steps: collect the undecided types under the lock, ask without it,
// then store the answers under it again. Other threads can thus use the store while the user is
// still deciding.
void LocalHealthStore::answerRequest(const std::vector<HealthQuantityType>& shareTypes,
                                     const HealthStoreCompletion& completion)
{
    // A type listed twice in the request is also asked about twice. The answers are written in
    // order, so the later one stays.
    std::vector<std::string> undecided;
    try {
        std::lock_guard lock(mutex_);
        for (const auto& type : shareTypes) {
            if (readStatus(database(), type.identifier) == SharingPermission::Undecided)
                undecided.push_back(type.identifier);
        }
    } catch (const store::SqliteError& error) {
        replaceIfDamaged(error);
        completion(false, HealthStoreError{error.what()});
        return;
    }
    // Like the phone: only undecided types are asked about.
    if (undecided.empty()) {
        completion(true, std::nullopt);
        return;
    }
    const auto answers = prompt_ ? prompt_->askToShare(undecided) : std::nullopt;
    // One answer per question is required, since the loop below pairs them by index. Without a
    // prompt there are no answers, and nothing is written, so the types stay undecided.
    if (!answers || answers->size() != undecided.size()) {
        completion(false, HealthStoreError{"The permission request was not answered"});
        return;
    }
    try {
        std::lock_guard lock(mutex_);
        // The answers are stored together: if one insert throws, commit() is not reached and the
        // request fails as a whole.
        store::SqliteTransaction transaction(database(), store::SqliteTransaction::Mode::Write);
        auto statement = database().prepare(
            "INSERT OR REPLACE INTO sharing_authorization (type_identifier, status) VALUES (?1, ?2)");
        for (size_t i = 0; i < undecided.size(); ++i) {
            // For example, answers of true and false for two types store 2 for the first and 1 for
            // the second. The reset lets the same prepared statement take the next pair of values.
            statement.bindText(1, undecided[i]).bindInteger(2, (*answers)[i] ? 2 : 1);
            statement.step();
            statement.reset();
        }
        transaction.commit();
    } catch (const store::SqliteError& error) {
        replaceIfDamaged(error);
        completion(false, HealthStoreError{error.what()});
        return;
    }
    completion(true, std::nullopt);
}

// A failed read is answered as undecided, which does not permit saving.
SharingPermission LocalHealthStore::sharingPermission(const HealthQuantityType& type)
{
    try {
        std::lock_guard lock(mutex_);
        return readStatus(database(), type.identifier);
    } catch (const store::SqliteError& error) {
        LUMITRA_ERROR("Reading the health store permission from %s failed: %s", file_.c_str(), error.what());
        replaceIfDamaged(error);
        return SharingPermission::Undecided;
    }
}

bool LocalHealthStore::setSharingPermission(const HealthQuantityType& type, SharingPermission permission)
{
    try {
        std::lock_guard lock(mutex_);
        // Replaces an earlier decision, so unlike a permission request this also changes types
        // that are already allowed or denied.
        auto statement = database().prepare(
            "INSERT OR REPLACE INTO sharing_authorization (type_identifier, status) VALUES (?1, ?2)");
        statement.bindText(1, type.identifier).bindInteger(2, static_cast<int>(permission));
        statement.step();
        return true;
    } catch (const store::SqliteError& error) {
        LUMITRA_ERROR("Changing the health store permission in %s failed: %s", file_.c_str(), error.what());
        replaceIfDamaged(error);
        return false;
    }
}

void LocalHealthStore::save(const HealthSample& sample, HealthStoreCompletion completion)
{
    // The sample is copied into the task, so the caller may change or drop its own at once.
    worker_.post([this, sample, completion = std::move(completion)] { store(sample, completion); });
}

void LocalHealthStore::store(const HealthSample& sample, const HealthStoreCompletion& completion)
{
    try {
        std::lock_guard lock(mutex_);
        // The permission is checked when the save runs, not when it was queued, so a permission
        // request queued before it counts. Undecided is refused just like denied.
        if (readStatus(database(), sample.quantityType.identifier) != SharingPermission::Allowed) {
            completion(false, HealthStoreError{"Not authorized to share " + sample.quantityType.identifier});
            return;
        }
        database()
            .prepare("INSERT INTO quantity_samples (type_identifier, unit, value, start_date, end_date) "
                      "VALUES (?1, ?2, ?3, ?4, ?5)")
            .bindText(1, sample.quantityType.identifier)
            .bindText(2, sample.quantity.unit.unitString)
            .bindReal(3, sample.quantity.value)
            .bindInteger(4, foundation::microsecondsSince1970(sample.startDate))
            .bindInteger(5, foundation::microsecondsSince1970(sample.endDate))
            .step();
    } catch (const store::SqliteError& error) {
        replaceIfDamaged(error);
        completion(false, HealthStoreError{error.what()});
        return;
    }
    completion(true, std::nullopt);
}

// Reads the file directly and does not wait for queued saves; call waitUntilIdle() first to
// include them. Database errors are passed on to the caller as exceptions.
std::vector<HealthSample> LocalHealthStore::samples()
{
    std::vector<HealthSample> result;
    std::lock_guard lock(mutex_);
    auto rows = database().prepare(
        "SELECT type_identifier, unit, value, start_date, end_date FROM quantity_samples ORDER BY id");
    while (rows.step()) {
        result.push_back(HealthSample::of(
            HealthQuantityType{std::string(rows.columnText(0))},
            HealthQuantity::of(HealthUnit::fromString(rows.columnText(1)), rows.columnReal(2)),
            foundation::instantFromMicroseconds(rows.columnInteger(3)), foundation::instantFromMicroseconds(rows.columnInteger(4))));
    }
    return result;
}

LocalHealthPlatform::LocalHealthPlatform(std::filesystem::path file, std::shared_ptr<HealthPermissionPrompt> prompt,
                                         LocalHealthStore::MovedAsideHandler onMovedAside)
    : prompt_(std::move(prompt)), onMovedAside_(std::move(onMovedAside)), file_(std::move(file))
{
}

void LocalHealthPlatform::waitUntilIdle()
{
    // The platform holds its stores weakly, so it does not keep them open. Stores already released
    // are skipped, and the locked pointer keeps a store alive while it is waited for.
    for (const auto& weak : created_)
        if (const auto store = weak.lock())
            store->waitUntilIdle();
}

std::filesystem::path LocalHealthPlatform::fileIn(const std::filesystem::path& dataDirectory)
{
    return dataDirectory / "health.sqlite";
}

std::shared_ptr<HealthStore> LocalHealthPlatform::createHealthStore()
{
    try {
        // SQLite creates a missing database file but not the folders above it.
        std::filesystem::create_directories(file_.parent_path());
        // A handler even when none was given, so that a store moved aside on
        // opening is logged.
        const auto tell = [handler = onMovedAside_](const store::MovedAsideFile& moved) {
            if (handler)
                handler(moved);
        };
        auto store = std::make_shared<LocalHealthStore>(file_, prompt_, tell);
        created_.push_back(store);
        return store;
    } catch (const std::exception& error) {
        LUMITRA_ERROR("The health store %s cannot be opened: %s", file_.c_str(), error.what());
        return nullptr;
    }
}

} // namespace lumitra::platform::health
