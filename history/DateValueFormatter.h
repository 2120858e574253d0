#pragma once

#include <unicode/uversion.h>

#include "platform/foundation/DeviceLocale.h"

#include <memory>
#include <string>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

namespace lumitra {

class ChartAxis;

// Axis captions for chart x values: "dd MMM" (two-digit day, abbreviated
// month) in the user's locale and time zone.
class DateValueFormatter {
public:
    DateValueFormatter(); // the current DeviceLocale
    explicit DateValueFormatter(const DeviceLocale& locale);
    ~DateValueFormatter();
    DateValueFormatter(const DateValueFormatter&) = delete;
    DateValueFormatter& operator=(const DateValueFormatter&) = delete;

    // `value` in seconds since 1970; the axis does not change the caption.
    std::string stringForValue(double value, const ChartAxis* axis = nullptr) const;

private:
    std::unique_ptr<icu::SimpleDateFormat> formatter_;
};

} // namespace lumitra
