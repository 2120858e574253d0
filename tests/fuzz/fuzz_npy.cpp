// .npy files: recordings of mean colours and their labels.
#include "FuzzSupport.h"

#include "platform/media/NpyMatrix.h"
#include "platform/media/TraceFile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    const std::string bytes = fuzz::bytesOf(data, size);
    std::string error;
    if (const auto matrix = platform::media::parseNpyMatrix(bytes, "f.npy", error)) {
        // Eight bytes of input go to each value, so 80 bytes can back at most 10 values whatever
        // shape the header claims.
        if (matrix->values.size() != matrix->rows * matrix->columns || matrix->values.size() > size / 8)
            fuzz::fail("a matrix larger than its data");
        // Visits the whole shape through at(); the values are dropped because the reading itself
        // is the test.
        for (std::size_t row = 0; row < matrix->rows; ++row)
            for (std::size_t column = 0; column < matrix->columns; ++column)
                (void)matrix->at(row, column);
    } else {
        fuzz::expectPrintable(error, "f.npy: ");
    }
    // The same bytes now go to the trace parser; an old message left in error could pass for its
    // own.
    error.clear();
    if (const auto samples = platform::media::parseTraceNpy(bytes, "f.npy", error)) {
        for (const auto& sample : *samples)
            if (!std::isfinite(sample.red) || !std::isfinite(sample.green) || !std::isfinite(sample.blue))
                fuzz::fail("a sample that is not a finite number");
    } else {
        fuzz::expectPrintable(error, "f.npy: ");
    }
    return 0;
}
