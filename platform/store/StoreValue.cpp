/*
 * Reads numbers and dictionary entries out of a StoreValue and renders values as text. describe
 * hands an empty string to append, which calls itself for the items of lists and dictionaries.
 */
#include "platform/store/StoreValue.h"

#include <cstdio>
#include <cstdlib>

namespace lumitra::platform::store {

// Widening a float to double is exact. Other kinds give nothing, even text that looks like a
// number.
std::optional<double> StoreValue::number() const
{
    if (const double* value = doubleValue())
        return *value;
    if (const float* value = floatValue())
        return static_cast<double>(*value);
    return std::nullopt;
}

const StoreValue* StoreValue::find(std::string_view key) const
{
    const Dictionary* entries = dictionary();
    if (!entries)
        return nullptr;
    // Null means no dictionary or no such key; otherwise the result points at the entry itself,
    // not a copy.
    const auto found = entries->find(key);
    return found == entries->end() ? nullptr : &found->second;
}

namespace {

std::string formatNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    // The shortest form that reads back the same keeps log lines short.
    for (int precision = 1; precision < 17; ++precision) {
        // 17 digits always read back the same, so fewer are tried first: 0.25 fails as "0.2" and
        // stops at "0.25". NaN equals nothing and keeps the long form.
        char shorter[32];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, value);
        if (std::strtod(shorter, nullptr) == value)
            return shorter;
    }
    return text;
}

// A dictionary whose "size" is a list of 1 and 2 becomes {size = (1, 2)}.
void append(std::string& out, const StoreValue& value)
{
    switch (value.kind()) {
    case StoreValue::Kind::List: {
        out += '(';
        bool first = true;
        for (const auto& item : *value.list()) {
            if (!first)
                out += ", ";
            first = false;
            append(out, item);
        }
        out += ')';
        break;
    }
    case StoreValue::Kind::Dictionary: {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : *value.dictionary()) {
            if (!first)
                out += "; ";
            first = false;
            out += key;
            out += " = ";
            append(out, item);
        }
        out += '}';
        break;
    }
    case StoreValue::Kind::Double: out += formatNumber(*value.doubleValue()); break;
    // Shown by its double value, so 0.1f prints as 0.10000000149011612.
    case StoreValue::Kind::Float: out += formatNumber(static_cast<double>(*value.floatValue())); break;
    case StoreValue::Kind::Boolean: out += *value.boolean() ? '1' : '0'; break;
    case StoreValue::Kind::Text:
        out += '"';
        out += *value.text();
        out += '"';
        break;
    case StoreValue::Kind::Date: out += foundation::describeInstant(*value.date()); break;
    }
}

} // namespace

std::string describe(const StoreValue& value)
{
    std::string out;
    append(out, value);
    return out;
}

} // namespace lumitra::platform::store
