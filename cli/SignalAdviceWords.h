#pragma once

#include "processing/PulseCheck.h"

namespace lumitra::cli {

// The command line's words for what the frames show on the lens: a few words
// for the live line, and the whole advice for its messages and the summary.
// Empty where there is nothing to say (still collecting).
const char* signalAdviceShort(processing::PulseCheck check);
const char* signalAdviceText(processing::PulseCheck check);

} // namespace lumitra::cli
