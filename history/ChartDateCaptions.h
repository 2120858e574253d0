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
    // The same with the year after it ("01 Dec 2025") when the day is not in
    // the year of `nowSeconds`, for a list that may span years.
    std::string captionWithOtherYear(double seconds, double nowSeconds) const;

private:
    std::string formatted(const icu::SimpleDateFormat* formatter, double seconds) const;

    std::unique_ptr<icu::SimpleDateFormat> formatter_;
    std::unique_ptr<icu::SimpleDateFormat> withYear_;
    std::unique_ptr<icu::SimpleDateFormat> year_;
};

} // namespace lumitra::history
