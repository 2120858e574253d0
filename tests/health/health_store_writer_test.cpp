/*
 * Checks how a writer passes heart rate and SpO2 readings to a health store: asking permission,
 * rounding, saving, and telling of refusals and failures. The first tests run it over fakes that
 * record what they are asked and answer on threads of their own, so a test joins those threads,
 * through printedLines or finish, before it reads what a completion wrote. Later tests put the
 * SQLite store in the fakes' place, where saves are queued and closeHealthStore or waitUntilIdle
 * lets them finish. The last ones try the terminal prompt and damaged store files without the
 * writer.
 */
#include "health/HealthStoreWriter.h"
#include "platform/foundation/CapturingLogSink.h"
#include "testing/LogCapture.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "platform/health/LocalHealthStore.h"
#include "platform/health/TerminalPermissionPrompt.h"
#include "platform/store/SqliteDatabase.h"
#include "testing/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

namespace lumitra::health {
namespace {

using testing::TemporaryDataDirectory;

// Health store stand-in: records what the writer asks for and answers each
// completion on a thread of its own, as the platform does.
class FakeHealthStore final : public platform::health::HealthStore {
public:
    // The two type lists of one requestSharing call, kept apart so that a test can tell what was
    // asked for writing from what was asked for reading.
    struct Request {
        std::vector<platform::health::HealthQuantityType> share;
        std::vector<platform::health::HealthQuantityType> read;
    };

    // Answers the request but leaves statuses alone: a successful request grants nothing here. A
    // test that wants its writes to be saved must also set the permission, usually with allow().
    void requestSharing(const std::vector<platform::health::HealthQuantityType>& shareTypes,
                        const std::vector<platform::health::HealthQuantityType>& readTypes, platform::health::HealthStoreCompletion completion) override
    {
        requests.push_back({shareTypes, readTypes});
        complete(std::move(completion), requestSucceeds, requestError);
    }

    platform::health::SharingPermission sharingPermission(const platform::health::HealthQuantityType& type) override
    {
        // A type no test has set counts as Undecided, the state before anyone was asked.
        const auto found = statuses.find(type.identifier);
        return found == statuses.end() ? platform::health::SharingPermission::Undecided : found->second;
    }

    bool setSharingPermission(const platform::health::HealthQuantityType& type,
                              platform::health::SharingPermission permission) override
    {
        statuses[type.identifier] = permission;
        return true;
    }

    // The sample is recorded before the outcome is chosen, so saved counts attempts: a save that
    // is made to fail still adds an entry.
    void save(const platform::health::HealthSample& sample, platform::health::HealthStoreCompletion completion) override
    {
        saved.push_back(sample);
        // The error is wrapped in an optional by hand because nullopt and a bare HealthStoreError
        // have no common type for the conditional.
        complete(std::move(completion), saveSucceeds,
                 saveSucceeds ? std::nullopt : std::optional<platform::health::HealthStoreError>(platform::health::HealthStoreError{"disk full"}));
    }

    // Waits for the completions started so far. The list is emptied afterwards because a thread
    // can be joined only once, and both printedLines and the fixture's destructor may call this in
    // the same test.
    void finish()
    {
        for (auto& thread : threads)
            thread.join();
        threads.clear();
    }

    std::map<std::string, platform::health::SharingPermission> statuses;
    // The outcome of a request or save is read when the call comes in, so a later change affects
    // only later calls.
    bool requestSucceeds = true;
    std::optional<platform::health::HealthStoreError> requestError;
    bool saveSucceeds = true;
    std::vector<Request> requests;
    std::vector<platform::health::HealthSample> saved;

private:
    void complete(platform::health::HealthStoreCompletion completion, bool success, std::optional<platform::health::HealthStoreError> error)
    {
        // Captured by value: the call that started the thread may have returned, and its
        // parameters gone, before the completion runs.
        threads.emplace_back([=] { completion(success, error); });
    }

    // Must be joined through finish() before the fake is destroyed, since destroying a joinable
    // std::thread ends the program.
    std::vector<std::thread> threads;
};

// Hands out the same store on every call, so a test can set permissions and outcomes before the
// writer opens it and inspect it afterwards. A test may replace store, or set it to null to act as
// a store that does not open.
class FakeHealthPlatform final : public platform::health::HealthPlatform {
public:
    bool isHealthDataAvailable() override { return available; }
    std::shared_ptr<platform::health::HealthStore> createHealthStore() override
    {
        ++created;
        return store;
    }

    bool available = true;
    // Lets a test prove that the store was not even opened when health data is unavailable.
    int created = 0;
    std::shared_ptr<FakeHealthStore> store = std::make_shared<FakeHealthStore>();
};

using PermissionQuestion = HealthStoreWriter::PermissionQuestion;

// Notes each question event with the thread it came from; told[i] and threads[i] belong together.
// The lock is needed because Asked arrives on the test's thread and Answered on a completion's.
class RecordingQuestions {
public:
    void operator()(PermissionQuestion question)
    {
        std::lock_guard lock(mutex);
        told.push_back(question);
        threads.push_back(std::this_thread::get_id());
    }
    std::mutex mutex;
    std::vector<PermissionQuestion> told;
    std::vector<std::thread::id> threads;
};

// Connects a writer to the fake platform and collects what it prints and asks. Tests over another
// store replace the platform with setHealthPlatform before they first use the writer.
class HealthStoreWriterTest : public ::testing::Test {
protected:
    HealthStoreWriterTest()
    {
        writer.setHealthPlatform(platform);
        writer.setPermissionQuestionListener(
            [this](PermissionQuestion question) { (*questions)(question); });
        // Completions print from their own threads, so lines are added under printedMutex.
        console.setOutput([this](std::string_view line) {
            std::lock_guard lock(printedMutex);
            printed.emplace_back(line);
        });
    }
    ~HealthStoreWriterTest() override
    {
        // The order matters: the completions are joined while the output they print to is still in
        // place. The output is then removed, because its lambda uses printed and printedMutex,
        // which are destroyed before writer and console.
        fakeStore->finish();
        console.setOutput(nullptr);
        writer.closeHealthStore();
    }

    // Joins the fake's completions first, so that the lines they print are in the copy returned.
    // It cannot wait for a LocalHealthStore, whose work does not run on the fake's threads; such a
    // test has to wait in its own way.
    std::vector<std::string> printedLines()
    {
        fakeStore->finish();
        std::lock_guard lock(printedMutex);
        return printed;
    }

    // Sets whichever status is given, so it also serves to deny. It goes through platform->store,
    // which must not be null at the time.
    void allow(std::string_view identifier, platform::health::SharingPermission status)
    {
        platform->store->statuses[std::string(identifier)] = status;
    }

    // Declared before the writer that is built on it, and so destroyed after it.
    platform::foundation::Console console;
    HealthStoreWriter writer{console};
    std::shared_ptr<FakeHealthPlatform> platform = std::make_shared<FakeHealthPlatform>();
    // A second hold on the original fake: a test may put null or another store in platform->store,
    // and the destructor still has this one's threads to join.
    std::shared_ptr<FakeHealthStore> fakeStore = platform->store;
    std::shared_ptr<RecordingQuestions> questions = std::make_shared<RecordingQuestions>();
    testing::LogCapture log{platform::foundation::LogLevel::Info};
    std::mutex printedMutex;
    std::vector<std::string> printed;
};

TEST_F(HealthStoreWriterTest, SetupAsksToWriteBothTypesAndReadNothing)
{
    writer.askPermission();
    ASSERT_EQ(platform->store->requests.size(), 1u);
    const auto& request = platform->store->requests[0];
    // The comparison covers the order as well: heart rate first, then oxygen saturation.
    EXPECT_EQ(request.share, (std::vector<platform::health::HealthQuantityType>{{"HKQuantityTypeIdentifierHeartRate"},
                                                              {"HKQuantityTypeIdentifierOxygenSaturation"}}));
    EXPECT_TRUE(request.read.empty());
    EXPECT_EQ(printedLines(), std::vector<std::string>{"User completed authorisation request."});
}

TEST_F(HealthStoreWriterTest, TheQuestionIsToldAskedThenAnsweredFromTheStoresThread)
{
    // A request can succeed, fail without an error, which prints "(null)" in the reason's place,
    // or fail with one, whose description is printed.
    const struct {
        bool success;
        std::optional<platform::health::HealthStoreError> error;
        const char* line;
    } cases[] = {
        {true, std::nullopt, "User completed authorisation request."},
        {false, std::nullopt, "The user cancelled the authorisation request. (null)"},
        {false, platform::health::HealthStoreError{"Sheet closed"}, "The user cancelled the authorisation request. Sheet closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        platform->store->requestSucceeds = c.success;
        platform->store->requestError = c.error;
        // These can be cleared without their locks because printedLines joined the previous case's
        // completions.
        questions->told.clear();
        questions->threads.clear();
        printed.clear();
        writer.askPermission();
        // Comes before the checks on questions: the join inside printedLines is what makes sure
        // that Answered has been recorded.
        EXPECT_EQ(printedLines(), std::vector<std::string>{c.line});
        EXPECT_EQ(questions->told, (std::vector{PermissionQuestion::Asked, PermissionQuestion::Answered}));
        // Asked is told before askPermission returns, on the caller's own thread.
        EXPECT_EQ(questions->threads[0], std::this_thread::get_id());
        EXPECT_NE(questions->threads[1], std::this_thread::get_id()); // from the completion's thread
    }
}

TEST_F(HealthStoreWriterTest, ValuesAreRoundedHalfAwayFromZeroAndSpo2IsAFraction)
{
    allow(platform::health::kHeartRateType, platform::health::SharingPermission::Allowed);
    allow(platform::health::kOxygenSaturationType, platform::health::SharingPermission::Allowed);
    writer.askPermission();
    // The halves tell the rounding rule apart: 72.5 gives 73 and 96.5 gives 97, where rounding
    // halves to even would give 72 and 96. SpO2 is rounded as a percentage and divided afterwards,
    // so 96.49 becomes 96 and is stored as 0.96.
    const struct {
        bool heartrate;
        double given;
        double stored;
    } cases[] = {
        {true, 72.5, 73},    {true, 72.4, 72},  {true, 0.0, 0},       {false, 96.5, 0.97},
        {false, 97.4, 0.97}, {false, 100, 1.0}, {false, 96.49, 0.96},
    };
    for (const auto& c : cases) {
        if (c.heartrate)
            writer.writeHeartrate(c.given, platform::foundation::Clock().now());
        else
            writer.writeSpo2(c.given, platform::foundation::Clock().now());
    }
    // The fake adds to saved before it starts the completion's thread, so no join is needed here.
    // The samples are matched to the cases by position.
    ASSERT_EQ(platform->store->saved.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& sample = platform->store->saved[i];
        SCOPED_TRACE(cases[i].given);
        // An exact comparison of doubles: the stored fraction must be the same double as the
        // literal 0.97, not merely close to it.
        EXPECT_EQ(sample.quantity.value, cases[i].stored);
        EXPECT_EQ(sample.quantityType.identifier, cases[i].heartrate ? platform::health::kHeartRateType : platform::health::kOxygenSaturationType);
        EXPECT_EQ(sample.quantity.unit,
                  cases[i].heartrate ? platform::health::HealthUnit::fromString("count/min") : platform::health::HealthUnit::percent());
    }
}

TEST_F(HealthStoreWriterTest, WritesWithoutPermissionSaveNothingAndLogTheRefusal)
{
    // Before any setup in the process, then with SpO2 refused and heart rate allowed.
    writer.writeHeartrate(70, platform::foundation::Clock().now());
    writer.writeSpo2(97, platform::foundation::Clock().now());
    // Undecided is refused in the same way as Denied, with one log line for each write.
    EXPECT_EQ(log->count("I'm sorry. Not authorized to write hr."), 1u);
    EXPECT_EQ(log->count("I'm sorry. Not authorized to write spo2."), 1u);
    EXPECT_TRUE(platform->store->saved.empty());

    allow(platform::health::kHeartRateType, platform::health::SharingPermission::Allowed);
    allow(platform::health::kOxygenSaturationType, platform::health::SharingPermission::Denied);
    writer.askPermission();
    // Drops the refusals of the first half, so that lines() can be compared as a whole and would
    // show a stray heart rate message.
    log->clear();
    writer.writeHeartrate(70, platform::foundation::Clock().now());
    writer.writeSpo2(97, platform::foundation::Clock().now());
    ASSERT_EQ(platform->store->saved.size(), 1u);
    EXPECT_EQ(platform->store->saved[0].quantityType.identifier, platform::health::kHeartRateType);
    EXPECT_EQ(log->lines(), std::vector<std::string>{"I'm sorry. Not authorized to write spo2."});
}

TEST_F(HealthStoreWriterTest, WithoutHealthDataSetupSaysSoOnceAndWritesAreSilent)
{
    platform->available = false;
    // Permission is given on purpose: the silence that follows must come from the missing health
    // data and not from a refusal.
    allow(platform::health::kHeartRateType, platform::health::SharingPermission::Allowed);
    writer.askPermission();
    writer.writeHeartrate(70, platform::foundation::Clock().now());
    writer.writeSpo2(97, platform::foundation::Clock().now());
    EXPECT_EQ(printedLines(), std::vector<std::string>{"HK not available."});
    EXPECT_TRUE(log->lines().empty());
    // Availability is checked before a store is created and before the question is told.
    EXPECT_EQ(platform->created, 0);
    EXPECT_TRUE(questions->told.empty());
}

TEST_F(HealthStoreWriterTest, ASampleIsTimedAtTheWriteAndItsOutcomePrinted)
{
    allow(platform::health::kHeartRateType, platform::health::SharingPermission::Allowed);
    writer.askPermission();
    // Called for its join: the setup's line must have arrived before printed is cleared, or it
    // would mix with the outcomes of the two saves.
    printedLines();
    printed.clear();
    // A fixed instant in the past with a fraction of a second, so a sample stamped with the
    // current time, or cut to whole seconds, would not match.
    const platform::foundation::Instant writtenAt = platform::foundation::instantFromSeconds(1710945000.25);
    writer.writeHeartrate(70, writtenAt);
    // The first write's outcome was settled when it was saved, so this fails the second alone.
    // Both are still in saved.
    platform->store->saveSucceeds = false;
    writer.writeHeartrate(71, writtenAt);
    ASSERT_EQ(platform->store->saved.size(), 2u);
    EXPECT_EQ(platform->store->saved[0].startDate, writtenAt);
    EXPECT_EQ(platform->store->saved[0].endDate, writtenAt);
    auto lines = printedLines();
    std::sort(lines.begin(), lines.end()); // the two completions may print in either order
    EXPECT_EQ(lines, (std::vector<std::string>{"error....", "success...."}));
}

TEST_F(HealthStoreWriterTest, ANullConnectionStopsSetupAndWritesSayTheStoreCouldNotBeOpened)
{
    // Set before askPermission, which is where the writer gets its store from the platform.
    platform->store = nullptr;
    writer.askPermission();
    writer.writeHeartrate(70, platform::foundation::Clock().now());
    EXPECT_EQ(log->count("Nothing was written to the health store: it could not be opened"), 1u);
    // Asked is told before the store turns out to be null. No request is made then, so no Answered
    // follows.
    EXPECT_EQ(questions->told, std::vector{PermissionQuestion::Asked});
}

TEST_F(HealthStoreWriterTest, AFailedWriteIsToldToTheCallerWithTheReason)
{
    // Each case makes one heart rate and one SpO2 write, so a failure is expected twice. A refusal
    // by the user is not told as a failure; saveSucceeds is false there so that a write that got
    // past the refusal would show up as "disk full".
    const struct {
        const char* name;
        bool storeOpens;
        platform::health::SharingPermission status;
        bool saveSucceeds;
        std::vector<std::string> told;
    } cases[] = {
        {"written", true, platform::health::SharingPermission::Allowed, true, {}},
        {"save fails", true, platform::health::SharingPermission::Allowed, false, {"disk full", "disk full"}},
        {"refused by the user", true, platform::health::SharingPermission::Denied, false, {}},
        {"store not opened", false, platform::health::SharingPermission::Allowed, true,
         {"the health store could not be opened", "the health store could not be opened"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets go of the previous case's store, so that askPermission opens the one set up below.
        writer.closeHealthStore();
        // Made even for the case that does not open it, so that finish() below works in every
        // case.
        auto store = std::make_shared<FakeHealthStore>();
        store->statuses[std::string(platform::health::kHeartRateType)] = c.status;
        store->statuses[std::string(platform::health::kOxygenSaturationType)] = c.status;
        store->saveSucceeds = c.saveSucceeds;
        platform->store = c.storeOpens ? store : nullptr;
        writer.askPermission();
        // The callback refers to these locals and may run on a completion's thread, so the store
        // must be finished before they go out of scope.
        std::mutex mutex;
        std::vector<std::string> told;
        const auto onFailure = [&](const std::string& why) {
            std::lock_guard lock(mutex);
            told.push_back(why);
        };
        writer.writeHeartrate(70, platform::foundation::Clock().now(), onFailure);
        writer.writeSpo2(97, platform::foundation::Clock().now(), onFailure);
        // Joins the completions of both saves; only then is told complete and readable without the
        // lock.
        store->finish();
        EXPECT_EQ(told, c.told);
        // The caller says it; the log does not say it again.
        EXPECT_EQ(log->count("Writing to the health store failed: disk full"), 0u);
    }
}

// The writer over our own SQLite health store and the terminal prompt.
class LocalHealthStoreTest : public HealthStoreWriterTest {
protected:
    // Opens the test's store file directly, past the writer. Tests close the writer's store first,
    // so that its queued saves are in the file. The choice is what the prompt would answer if it
    // were asked.
    std::shared_ptr<platform::health::LocalHealthStore> open(platform::health::HealthChoice choice)
    {
        return std::make_shared<platform::health::LocalHealthStore>(directory.path() / "health.sqlite",
                                                  std::make_shared<platform::health::TerminalPermissionPrompt>(choice));
    }

    TemporaryDataDirectory directory;
};

TEST_F(LocalHealthStoreTest, AnAllowedStoreKeepsSamplesAcrossAReopen)
{
    // Takes the place of the fake platform that the fixture's constructor set.
    writer.setHealthPlatform(
        std::make_shared<platform::health::LocalHealthPlatform>(platform::health::LocalHealthPlatform::fileIn(directory.path()),
                                              std::make_shared<platform::health::TerminalPermissionPrompt>(platform::health::HealthChoice::Allow)));
    writer.askPermission();
    // Permission is answered on the store's thread.
    const auto answered = [this] {
        std::lock_guard lock(printedMutex);
        return !printed.empty();
    };
    // Polls for at most 400 times 5 ms, about two seconds, and stops at the first line. If none
    // comes, the comparison below fails instead of the test hanging.
    for (int i = 0; i < 400 && !answered(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(printedLines(), std::vector<std::string>{"User completed authorisation request."});
    EXPECT_EQ(questions->told.back(), PermissionQuestion::Answered);
    writer.writeHeartrate(72.5, platform::foundation::Clock().now());
    writer.writeSpo2(96.5, platform::foundation::Clock().now());
    writer.closeHealthStore(); // finishes the queued saves

    // Opened with Deny, so the Allowed found at the end can only have come from the file.
    auto store = open(platform::health::HealthChoice::Deny);
    const auto samples = store->samples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].quantityType.identifier, platform::health::kHeartRateType);
    EXPECT_EQ(samples[0].quantity.unit.unitString, "count/min");
    // The rounded values are what reaches the file: 72.5 as 73, and 96.5 as 0.97.
    EXPECT_EQ(samples[0].quantity.value, 73);
    EXPECT_EQ(samples[1].quantity.unit.unitString, "%");
    EXPECT_EQ(samples[1].quantity.value, 0.97);
    EXPECT_LE(samples[0].startDate, samples[0].endDate);
    // Decided permissions are kept; nobody is asked again.
    EXPECT_EQ(store->sharingPermission({std::string(platform::health::kOxygenSaturationType)}), platform::health::SharingPermission::Allowed);
}

TEST_F(LocalHealthStoreTest, OnlyUndecidedTypesAreAskedAbout)
{
    // Keeps the types of each question, so that the number of questions can be checked. It first
    // gives no answer, then allows the first type and denies the second.
    struct CountingPrompt final : platform::health::HealthPermissionPrompt {
        std::optional<std::vector<bool>> askToShare(const std::vector<std::string>& types) override
        {
            asked.push_back(types);
            // An empty optional means that nobody answered, which is not the same as a list of
            // refusals.
            if (unanswered)
                return std::nullopt;
            return std::vector<bool>{true, false};
        }
        bool unanswered = true;
        std::vector<std::vector<std::string>> asked;
    };
    auto prompt = std::make_shared<CountingPrompt>();
    platform::health::LocalHealthStore store(directory.path() / "health.sqlite", prompt);
    const std::vector<platform::health::HealthQuantityType> types{{std::string(platform::health::kHeartRateType)}, {std::string(platform::health::kOxygenSaturationType)}};
    std::vector<std::pair<bool, std::string>> outcomes;
    // Runs as the store works through its queue, so outcomes is read only after waitUntilIdle.
    const auto record = [&](bool success, const std::optional<platform::health::HealthStoreError>& error) {
        outcomes.emplace_back(success, error ? error->description : "");
    };
    store.requestSharing(types, {}, record); // no answer
    store.waitUntilIdle();
    // An unanswered question decides nothing, so the next request asks again.
    EXPECT_EQ(store.sharingPermission(types[0]), platform::health::SharingPermission::Undecided);
    // Changed only while the store is idle, since the prompt is called from the store's own work.
    prompt->unanswered = false;
    store.requestSharing(types, {}, record);
    store.requestSharing(types, {}, record); // all decided: no question
    store.save(platform::health::HealthSample::of(types[1], platform::health::HealthQuantity::of(platform::health::HealthUnit::percent(), 0.9), platform::foundation::Instant{}, platform::foundation::Instant{}),
               record);
    store.waitUntilIdle();
    // Three requests but two questions: the third found both types decided.
    EXPECT_EQ(prompt->asked.size(), 2u);
    EXPECT_EQ(store.sharingPermission(types[0]), platform::health::SharingPermission::Allowed);
    EXPECT_EQ(store.sharingPermission(types[1]), platform::health::SharingPermission::Denied);
    // The outcomes arrive in the order of the calls, which the indexes below rely on: unanswered,
    // answered, already decided, then the save.
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[0], std::make_pair(false, std::string("The permission request was not answered")));
    EXPECT_EQ(outcomes[1], std::make_pair(true, std::string()));
    EXPECT_EQ(outcomes[2], std::make_pair(true, std::string()));
    EXPECT_FALSE(outcomes[3].first); // the denied type is not saved
    EXPECT_TRUE(store.samples().empty());
}

TEST_F(LocalHealthStoreTest, AChangedPermissionIsKeptAndTheNextWritesFollowIt)
{
    // No prompt is needed: permissions are set directly here and askPermission is never called.
    writer.setHealthPlatform(std::make_shared<platform::health::LocalHealthPlatform>(
        platform::health::LocalHealthPlatform::fileIn(directory.path()), nullptr));
    const std::string heartrate(platform::health::kHeartRateType);
    const std::string spo2(platform::health::kOxygenSaturationType);
    EXPECT_EQ(writer.permission(heartrate), platform::health::SharingPermission::Undecided) << "never asked";
    // An empty optional, unlike Undecided, means that the writer has no permission to report for
    // this type.
    EXPECT_FALSE(writer.permission("HKQuantityTypeIdentifierStepCount")) << "not a type Lumitra writes";

    // The samples add up over the steps, because the file is kept: heart rate alone gives 1, both
    // give 3, neither leaves 3, and SpO2 alone gives 4.
    const struct {
        bool heartrateAllowed;
        bool spo2Allowed;
        size_t samples; // in the store after one write of each
    } steps[] = {{true, false, 1}, {true, true, 3}, {false, false, 3}, {false, true, 4}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.heartrateAllowed) + std::to_string(step.spo2Allowed));
        // From the second step on the store was closed at the end of the previous one, so setting
        // a permission must open it again without askPermission.
        ASSERT_TRUE(writer.setPermission(heartrate, step.heartrateAllowed));
        ASSERT_TRUE(writer.setPermission(spo2, step.spo2Allowed));
        EXPECT_EQ(writer.permission(heartrate), step.heartrateAllowed ? platform::health::SharingPermission::Allowed
                                                                      : platform::health::SharingPermission::Denied);
        writer.writeHeartrate(70, platform::foundation::Clock().now());
        writer.writeSpo2(97, platform::foundation::Clock().now());
        writer.closeHealthStore(); // finishes the queued saves
        EXPECT_EQ(open(platform::health::HealthChoice::Deny)->samples().size(), step.samples);
    }
    // Kept for the next run, and the question is not asked again.
    auto store = open(platform::health::HealthChoice::Allow);
    // Both are as the last step left them. The heart rate's Denied stands although this store's
    // prompt would allow it.
    EXPECT_EQ(store->sharingPermission({spo2}), platform::health::SharingPermission::Allowed);
    EXPECT_EQ(store->sharingPermission({heartrate}), platform::health::SharingPermission::Denied);

    // Without a health platform there is nothing to ask or change: permission() is empty and
    // setPermission() reports false.
    health::HealthStoreWriter without;
    EXPECT_FALSE(without.permission(heartrate));
    EXPECT_FALSE(without.setPermission(heartrate, true)) << "no health data on this machine";
}

TEST(TerminalPermissionPromptTest, AnswersComeFromTheTerminalOrAFixedChoice)
{
    const std::vector<std::string> types{std::string(platform::health::kHeartRateType), std::string(platform::health::kOxygenSaturationType)};
    // An answer that is neither yes nor no is passed over and the next line read, so "maybe" then
    // "YES" allows heart rate. Case and surrounding spaces do not matter. Input that ends early
    // gives no answers at all, not even the one already typed.
    const struct {
        const char* typed;
        std::optional<std::vector<bool>> answers;
    } cases[] = {
        {"y\nn\n", std::vector<bool>{true, false}},
        {"maybe\nYES\n no \n", std::vector<bool>{true, false}},
        {"y\n", std::nullopt}, // the input ends before the second answer
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string typed = c.typed;
        // The size takes in the string's closing NUL, so the empty case passes 1; fmemopen may
        // refuse a size of 0.
        std::FILE* input = fmemopen(typed.data(), typed.size() + 1, "r");
        char* shown = nullptr;
        size_t shownSize = 0;
        std::FILE* output = open_memstream(&shown, &shownSize);
        platform::health::TerminalPermissionPrompt prompt(input, output);
        EXPECT_EQ(prompt.askToShare(types), c.answers);
        std::fclose(input);
        // Closing the memory stream brings shown up to date, so it is read only after this. The
        // buffer then belongs to the test, which frees it.
        std::fclose(output);
        EXPECT_NE(std::string(shown).find("Allow writing Heart Rate? [y/n] "), std::string::npos);
        std::free(shown);
    }
    // A fixed choice gives one answer for each type without reading a terminal.
    EXPECT_EQ(platform::health::TerminalPermissionPrompt(platform::health::HealthChoice::Allow).askToShare(types), (std::vector<bool>{true, true}));
    EXPECT_EQ(platform::health::TerminalPermissionPrompt(platform::health::HealthChoice::Deny).askToShare(types), (std::vector<bool>{false, false}));

    // Starts as Ask so that the change to Deny can be seen. Unlike typed answers, the option's
    // text is matched by case: "Allow" is refused.
    platform::health::HealthChoice choice = platform::health::HealthChoice::Ask;
    EXPECT_TRUE(platform::health::parseHealthChoice("deny", choice));
    EXPECT_EQ(choice, platform::health::HealthChoice::Deny);
    EXPECT_FALSE(platform::health::parseHealthChoice("Allow", choice));
}

TEST(LocalHealthStoreFileTest, ADamagedHealthStoreIsMovedAside)
{
    TemporaryDataDirectory directory;
    const auto file = directory.path() / "health.sqlite";
    std::FILE* out = std::fopen(file.c_str(), "w");
    // A page of exclamation marks has no SQLite header, so the file cannot be opened as a
    // database.
    std::fputs(std::string(4096, '!').c_str(), out);
    std::fclose(out);
    std::optional<platform::store::MovedAsideFile> moved;
    platform::health::LocalHealthStore store(file, nullptr, [&](const platform::store::MovedAsideFile& aside) { moved = aside; });
    // The callback has already run by now: the damage is found and the file moved while the store
    // is being constructed, and the store then starts empty.
    ASSERT_TRUE(moved);
    EXPECT_TRUE(std::filesystem::exists(moved->movedTo));
    EXPECT_TRUE(store.samples().empty());
}

TEST(LocalHealthStoreFileTest, DamageFoundInUseMovesTheFileAsideAndSaysWhere)
{
    TemporaryDataDirectory directory;
    const auto file = directory.path() / "health.sqlite";
    {
        // Creates the file with its tables and closes it, so that the rows can be inserted over a
        // plain database connection.
        platform::health::LocalHealthStore created(file, nullptr);
    }
    {
        platform::store::SqliteDatabase database(file);
        // The recursive query counts from 1 to 3000 and inserts a row for each number, which makes
        // the file large enough to damage well past its beginning.
        database.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                         "INSERT INTO quantity_samples (type_identifier, unit, value, start_date, end_date) "
                         "SELECT 'HKQuantityTypeIdentifierHeartRate', 'count/min', i, i, i FROM n");
    }
    // Opened (and checked) once more and closed cleanly, then damaged with
    // its size and time kept: the next opening has no reason to check.
    {
        platform::health::LocalHealthStore checked(file, nullptr);
    }
    // Taken before the rewrite, which would otherwise leave a new time on the file.
    const auto modified = std::filesystem::last_write_time(file);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 4 * 4096u);
    // The first 4096 bytes stay, with the SQLite header in them, so the file still opens. The rest
    // becomes a repeating pattern of the same length, starting 0, 7, 14.
    for (size_t i = 4096; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    // The temporary stream closes at the end of this statement, so its last write comes before the
    // time is put back.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::last_write_time(file, modified);

    std::vector<platform::store::MovedAsideFile> told;
    platform::health::LocalHealthStore store(file, nullptr, [&](const platform::store::MovedAsideFile& moved) { told.push_back(moved); });
    EXPECT_TRUE(told.empty()) << "nothing to move aside on opening";
    // Called for its effect: it is the first read to reach the damaged part, and the answer itself
    // does not matter.
    store.sharingPermission(platform::health::HealthQuantityType{"HKQuantityTypeIdentifierHeartRate"});

    // The damage is told once, and the same store object goes on working with a new file.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].original, file);
    EXPECT_TRUE(told[0].movedTo.filename().string().starts_with("health-damaged-")) << told[0].movedTo;
    EXPECT_TRUE(std::filesystem::exists(told[0].movedTo));
    EXPECT_TRUE(store.samples().empty()) << "a fresh store in its place";
}

} // namespace
} // namespace lumitra::health
