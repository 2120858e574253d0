#pragma once

#include "platform/foundation/DeviceLocale.h"
#include "platform/foundation/Instant.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class DateFormat;
U_NAMESPACE_END

namespace lumitra::history {

// Dates as text in the user's locale and time zone, by a fixed pattern
// ("yyyy-MM-dd HH:mm:ss") or by the locale's own styles (medium date with
// short time, as the results list shows them).
class DayPatternFormatter;

// Formatting many instants asks ICU about once a day of them (see
// DayPatternFormatter); one thread at a time.
class DeviceDateFormatter {
public:
    static DeviceDateFormatter withPattern(const std::string& pattern, const platform::foundation::DeviceLocale& locale);
    static DeviceDateFormatter mediumDateShortTime(const platform::foundation::DeviceLocale& locale);

    DeviceDateFormatter(DeviceDateFormatter&&) noexcept;
    DeviceDateFormatter& operator=(DeviceDateFormatter&&) noexcept;
    ~DeviceDateFormatter();

    std::string format(platform::foundation::Instant instant) const;

private:
    explicit DeviceDateFormatter(std::unique_ptr<icu::DateFormat> format);
    std::unique_ptr<icu::DateFormat> format_;
    // Made once the formatter has been asked often enough to pay for it.
    mutable std::unique_ptr<DayPatternFormatter> days_;
    mutable size_t formatted_ = 0;
};

} // namespace lumitra::history
