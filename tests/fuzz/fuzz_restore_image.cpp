// A backup file from outside: restore refuses it with a named problem and
// leaves the stores as they were, or restores stores that open and read whole.
#include "FuzzSupport.h"

#include "exchange/StoreBackup.h"
#include "history/HistoryStore.h"
#include "history/UserDefaults.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    const auto folder = fuzz::scratchDirectory() / "restore";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    const auto backup = folder / "input.backup";
    std::ofstream(backup, std::ios::binary) << fuzz::bytesOf(data, size);
    const auto result = exchange::restoreStores(exchange::storeFilesIn(folder / "data"), backup);
    if (!result.succeeded) {
        fuzz::expectPrintable(result.error, "");
        return 0;
    }
    // What was restored opens as a store and its history reads, every record of it.
    auto defaults = history::UserDefaults::openIn(folder / "data", nullptr);
    std::string problem;
    const auto reading = history::HistoryStore(*defaults).reading(problem);
    if (!reading)
        fuzz::fail("a restored history that does not read", problem);
    if (reading->undecodable > 0)
        fuzz::fail("a restored history with records that cannot be decoded", reading->newestUndecodableProblem);
    return 0;
}
