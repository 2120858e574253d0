/*
 * Copies one JSON row into a hash map and reads typed values from it without throwing on a wrong
 * type. The keyed readers look the key up with value() and pass the resulting pointer, null when
 * absent, to the static readers, which hold the conversion rules.
 */
#include "tuning/SettingsDictionary.h"

#include <cmath>
#include <limits>

namespace lumitra {

// A row that is not an object is kept in row_ but counts as absent, and values_ stays empty.
// Braces around row could make nlohmann wrap it in an array, hence the parentheses.
SettingsDictionary::SettingsDictionary(const nlohmann::json& row)
    : present_(row.is_object()), row_(row)
{
    if (!present_)
        return;
    for (auto it = row.begin(); it != row.end(); ++it)
        values_.emplace(it.key(), it.value());
}

// The pointer refers into values_, so it lasts only until this dictionary is assigned or
// destroyed.
const nlohmann::json* SettingsDictionary::value(std::string_view key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

double SettingsDictionary::readNumber(const nlohmann::json* value)
{
    if (value == nullptr)
        return 0.0;
    if (value->is_boolean())
        return value->get<bool>() ? 1.0 : 0.0;
    if (value->is_number())
        return value->get<double>();
    return 0.0;
}

int SettingsDictionary::readInteger(const nlohmann::json* value)
{
    // Stored integers skip the double conversion and are clamped: 3000000000 gives 2147483647.
    if (value != nullptr && value->is_number_integer()) {
        const auto wide = value->get<long long>();
        if (wide > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        if (wide < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        return static_cast<int>(wide);
    }
    // Fractions, booleans and other types come here: -2.7 gives -2, true gives 1, a string gives
    // 0.
    const double number = std::trunc(readNumber(value));
    if (std::isnan(number))
        return 0;
    // The range checks must precede the cast, because casting an out-of-range double to int is
    // undefined.
    if (number >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

bool SettingsDictionary::readBoolean(const nlohmann::json* value)
{
    if (value == nullptr)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    // No truncation here: 0.5 is true, although readInteger gives 0 for it.
    if (value->is_number())
        return value->get<double>() != 0.0;
    return false;
}

int SettingsDictionary::integer(std::string_view key) const { return readInteger(value(key)); }
bool SettingsDictionary::boolean(std::string_view key) const { return readBoolean(value(key)); }
double SettingsDictionary::number(std::string_view key) const { return readNumber(value(key)); }

std::vector<int> SettingsDictionary::integerList(std::string_view key) const
{
    std::vector<int> result;
    const nlohmann::json* list = value(key);
    if (list == nullptr || !list->is_array())
        return result;
    result.reserve(list->size());
    // Unreadable elements become 0 rather than being dropped, so positions hold: [5, "x", 7.9]
    // gives 5, 0, 7.
    for (const auto& element : *list)
        result.push_back(readInteger(&element));
    return result;
}

} // namespace lumitra
