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
// month) in the user's locale and time zone; "dd MMM yyyy" for an axis
// whose span crosses the turn of a year, so that no caption hides which
// year it is.
class ChartDateCaptions {
public:
    explicit ChartDateCaptions(const platform::foundation::DeviceLocale& locale);
    // For an axis from `from` to `to` seconds since 1970.
    ChartDateCaptions(const platform::foundation::DeviceLocale& locale, double from, double to);
    ~ChartDateCaptions();
    ChartDateCaptions(const ChartDateCaptions&) = delete;
    ChartDateCaptions& operator=(const ChartDateCaptions&) = delete;

    // The caption of `seconds` since 1970.
    std::string caption(double seconds) const;

    bool showsYears() const { return withYears_; }

private:
    void open(const platform::foundation::DeviceLocale& locale, const char16_t* pattern);

    std::unique_ptr<icu::SimpleDateFormat> formatter_;
    bool withYears_ = false;
};

} // namespace lumitra::history
