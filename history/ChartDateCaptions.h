#pragma once

#include <unicode/uversion.h>

#include "platform/foundation/DeviceLocale.h"

#include <memory>
#include <string>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

namespace lumitra::history {

// Axis captions for chart x values: "dd MMM" (two-digit day, abbreviated
// month) in the user's locale and time zone.
class ChartDateCaptions {
public:
    ChartDateCaptions(); // the current DeviceLocale
    explicit ChartDateCaptions(const platform::foundation::DeviceLocale& locale);
    ~ChartDateCaptions();
    ChartDateCaptions(const ChartDateCaptions&) = delete;
    ChartDateCaptions& operator=(const ChartDateCaptions&) = delete;

    // The caption of `seconds` since 1970.
    std::string caption(double seconds) const;

private:
    std::unique_ptr<icu::SimpleDateFormat> formatter_;
};

} // namespace lumitra::history
