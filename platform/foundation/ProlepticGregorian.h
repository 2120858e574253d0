#pragma once

#include <unicode/datefmt.h>

namespace lumitra::platform::foundation {

// ICU's Gregorian calendar turns Julian before October 1582; dates are
// written and read in the proleptic Gregorian calendar throughout, as the
// ISO dates of the exports are, so a date reads back as the day it was.
// A format whose calendar is not Gregorian is left as it is.
void useProlepticGregorian(icu::DateFormat& format);

} // namespace lumitra::platform::foundation
