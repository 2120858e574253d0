#pragma once

#include <unicode/uversion.h>

#include "platform/foundation/DeviceLocale.h"

#include <memory>
#include <string>

U_NAMESPACE_BEGIN
class NumberFormat;
U_NAMESPACE_END

namespace lumitra::platform::foundation {

// Numbers in the user's decimal style (grouping and decimal separator of
// the locale) with at most the given fraction digits: 72 -> "72",
// 72.46 -> "72.5", 1234.5 -> "1,234.5" in en_US.
class DecimalNumberFormatter {
public:
    explicit DecimalNumberFormatter(int maximumFractionDigits, const DeviceLocale& locale);
    ~DecimalNumberFormatter();
    DecimalNumberFormatter(const DecimalNumberFormatter&) = delete;
    DecimalNumberFormatter& operator=(const DecimalNumberFormatter&) = delete;

    std::string format(double value) const;
    int maximumFractionDigits() const { return maximumFractionDigits_; }

private:
    std::unique_ptr<icu::NumberFormat> format_;
    int maximumFractionDigits_;
};

} // namespace lumitra::platform::foundation
