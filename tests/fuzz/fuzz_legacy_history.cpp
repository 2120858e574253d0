// The migration of the legacy history: a list of [date text, "72 bpm", "97%", label flags...]
// entries, as an old version stored them. The input is the stored value's
// byte form; an input that is not one is read as lines of entries whose
// texts are separated by '|'.
#include "FuzzSupport.h"

#include "history/HistoryStore.h"
#include "history/LegacyHistoryMigration.h"
#include "history/UserDefaults.h"
#include "platform/store/StoreValueCodec.h"

#include <sstream>

namespace {

// Turns each line into a list of its fields: "a|72 bpm|true" gives two texts and a boolean. Empty
// fields are kept, so "a|" has two fields and an empty line is an entry with one empty text. Empty
// input gives an empty list.
lumitra::platform::store::StoreValue entriesFromLines(const std::string& text)
{
    lumitra::platform::store::StoreValue::List entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        lumitra::platform::store::StoreValue::List positions;
        std::size_t start = 0;
        for (;;) {
            const auto bar = line.find('|', start);
            const std::string field = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            if (field == "true" || field == "false")
                positions.emplace_back(field == "true");
            else
                positions.emplace_back(field);
            // Tested after the field is stored, so that the text behind the last bar is kept too.
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        entries.emplace_back(std::move(positions));
    }
    return lumitra::platform::store::StoreValue(std::move(entries));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    const std::string bytes = fuzz::bytesOf(data, size);
    const auto decoded = platform::store::StoreValueCodec::decode(bytes);
    const platform::store::StoreValue legacy = decoded ? *decoded : entriesFromLines(bytes);

    history::UserDefaults& defaults = fuzz::scratchDefaults();
    // Inputs share the store, so what an earlier one left under the two result keys must go first;
    // it would otherwise be counted as entries of this input.
    defaults.writeTogether([&](platform::store::KeyValueStore::Batch& batch) {
        batch.remove(history::HistoryKey::kValues);
        batch.remove(history::HistoryKey::kUnmigratedLegacyHistory);
        batch.set(history::HistoryKey::kLegacyHistory, legacy);
    });
    history::migrateLegacyHistory(defaults, platform::foundation::DeviceLocale::ofThisMachine());
    // Must hold for a value of any shape, also for one that is not a list.
    if (defaults.hasValueForKey(history::HistoryKey::kLegacyHistory))
        fuzz::fail("the legacy history is still there");
    if (const auto* entries = legacy.list()) {
        // An absent key counts as an empty list. With three entries, two migrated and one kept add
        // up; a lost or doubled entry does not.
        const auto migrated = defaults.arrayForKey(history::HistoryKey::kValues).value_or(platform::store::StoreValue::List{});
        const auto kept = defaults.arrayForKey(history::HistoryKey::kUnmigratedLegacyHistory).value_or(platform::store::StoreValue::List{});
        if (migrated.size() + kept.size() != entries->size())
            fuzz::fail("a legacy entry was neither migrated nor kept");
    }
    return 0;
}
