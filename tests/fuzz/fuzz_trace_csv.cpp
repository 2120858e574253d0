// Trace CSV files: "R,G,B" (or "time,R,G,B") and a row of numbers per frame.
#include "FuzzSupport.h"

#include "platform/media/TraceFile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    std::string error;
    if (const auto trace = platform::media::parseTraceCsv(fuzz::bytesOf(data, size), "t.csv", error)) {
        for (const auto& sample : trace->samples)
            if (!std::isfinite(sample.red) || !std::isfinite(sample.green) || !std::isfinite(sample.blue))
                fuzz::fail("a sample that is not a finite number");
        // Times are optional for the whole trace: once it has them, three samples need exactly
        // three times.
        if (trace->hasTimes() && trace->timesMs.size() != trace->samples.size())
            fuzz::fail("a time for each sample, or none");
        // Times must rise strictly: 40 then 41 passes, 40 then 40 fails. The test for i > 0 comes
        // first because the first time has no earlier one to compare with.
        for (std::size_t i = 0; i < trace->timesMs.size(); ++i)
            if (!std::isfinite(trace->timesMs[i]) || (i > 0 && !(trace->timesMs[i] > trace->timesMs[i - 1])))
                fuzz::fail("times that do not increase");
    } else {
        fuzz::expectPrintable(error, "t.csv: ");
    }
    return 0;
}
