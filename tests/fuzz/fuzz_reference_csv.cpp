// The evaluation's ground-truth CSV files, in both layouts' column names.
#include "FuzzSupport.h"

#include "evaluation/GroundTruthCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    const std::string text = fuzz::bytesOf(data, size);
    // Each input is parsed four times, under both namings and with both columns required or not,
    // since one text may pass in one combination and be refused in another.
    for (const evaluation::ReferenceColumns& columns : {evaluation::ReferenceColumns{"SpO2 2", "Pulse 2"}, evaluation::ReferenceColumns{"SpO2", "Pulse"}}) {
        for (const bool bothRequired : {true, false}) {
            // Fresh for each parse, so a refusal must supply its own message.
            std::string error;
            if (!evaluation::parseGroundTruthCsv(text, "gt.csv", columns, bothRequired, error))
                fuzz::expectPrintable(error, "gt.csv: ");
        }
    }
    return 0;
}
