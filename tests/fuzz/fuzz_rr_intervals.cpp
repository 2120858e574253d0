// The chest strap's RR.txt: any text is intervals or a named problem, and
// the heart rate each second of the intervals it accepts is bounded work.
#include "FuzzSupport.h"

#include "evaluation/RrReference.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    const std::string text = fuzz::bytesOf(data, size);
    std::string error;
    const auto intervals = evaluation::parseRrIntervals(text, "RR.txt", error);
    if (!intervals) {
        fuzz::expectPrintable(error, "RR.txt: ");
        return 0;
    }
    const auto beats = evaluation::beatTimesFromIntervals(*intervals);
    // Every interval is at most 10 s, so the seconds are at most ten per interval.
    if (beats.back() > 10.0 * static_cast<double>(intervals->size()) + 1e-6)
        fuzz::fail("beats beyond ten seconds an interval");
    for (const double rate : evaluation::heartrateEachSecond(beats))
        if (!std::isnan(rate) && !(rate > 0 && std::isfinite(rate)))
            fuzz::fail("a heart rate that is not a positive number");
    return 0;
}
