// Trace CSV files: "R,G,B" and a row of three numbers per frame.
#include "FuzzSupport.h"

#include "platform/media/TraceFile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    fuzz::quiet();
    std::string error;
    if (const auto samples = parseTraceCsv(fuzz::bytesOf(data, size), "t.csv", error)) {
        for (const auto& sample : *samples)
            if (!std::isfinite(sample.red) || !std::isfinite(sample.green) || !std::isfinite(sample.blue))
                fuzz::fail("a sample that is not a finite number");
    } else {
        fuzz::expectPrintable(error, "t.csv: ");
    }
    return 0;
}
