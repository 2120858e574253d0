#pragma once

#include "platform/foundation/Instant.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumitra::platform::store {

// One value of the user defaults store: a list, a dictionary, a double, a
// single-precision float, a boolean, a text or a date. Each keeps its kind
// through the store, so a float written is a float read back.
class StoreValue {
public:
    using List = std::vector<StoreValue>;
    using Dictionary = std::map<std::string, StoreValue, std::less<>>;
    enum class Kind { List, Dictionary, Double, Float, Boolean, Text, Date };

    StoreValue(List value) : value_(std::move(value)) {}
    StoreValue(Dictionary value) : value_(std::move(value)) {}
    StoreValue(double value) : value_(value) {}
    StoreValue(float value) : value_(value) {}
    StoreValue(bool value) : value_(value) {}
    StoreValue(std::string value) : value_(std::move(value)) {}
    // Without this a string literal would become a boolean.
    StoreValue(const char* value) : value_(std::string(value)) {}
    StoreValue(foundation::Instant value) : value_(value) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }

    // The value when it is of that kind, else nullptr.
    const List* list() const { return std::get_if<List>(&value_); }
    List* list() { return std::get_if<List>(&value_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&value_); }
    const double* doubleValue() const { return std::get_if<double>(&value_); }
    const float* floatValue() const { return std::get_if<float>(&value_); }
    const bool* boolean() const { return std::get_if<bool>(&value_); }
    const std::string* text() const { return std::get_if<std::string>(&value_); }
    const foundation::Instant* date() const { return std::get_if<foundation::Instant>(&value_); }

    // A double or a float as a double; nullopt for every other kind.
    std::optional<double> number() const;
    // The entry under `key` of a dictionary; nullptr when absent or not a dictionary.
    const StoreValue* find(std::string_view key) const;

    bool operator==(const StoreValue& other) const = default;

private:
    std::variant<List, Dictionary, double, float, bool, std::string, foundation::Instant> value_;
};

// A readable form for log lines, e.g. {date = 2024-05-01 10:22:33 +0000; hr = 72; labels = (0, 1)}.
std::string describe(const StoreValue& value);

} // namespace lumitra::platform::store
