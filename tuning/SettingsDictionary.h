#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumitra {

// One row of the camera settings, or absent. The typed readers hold
// the reading conventions so that no caller repeats them: an integer is the
// stored number truncated toward zero, a boolean is true for JSON true or any
// non-zero number, and an absent row or key reads as 0, false or empty.
class SettingsDictionary {
public:
    SettingsDictionary() = default; // absent
    explicit SettingsDictionary(const nlohmann::json& row);

    bool present() const { return present_; }
    const nlohmann::json& row() const { return row_; }

    // The stored value, or nullptr when the row or the key is absent.
    const nlohmann::json* value(std::string_view key) const;

    int integer(std::string_view key) const;
    bool boolean(std::string_view key) const;
    double number(std::string_view key) const;
    std::vector<int> integerList(std::string_view key) const;

private:
    static int readInteger(const nlohmann::json* value);
    static bool readBoolean(const nlohmann::json* value);
    static double readNumber(const nlohmann::json* value);

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    bool present_ = false;
    nlohmann::json row_;
    // A flat copy of the row so that a per-frame lookup is one hash-map read.
    std::unordered_map<std::string, nlohmann::json, KeyHash, std::equal_to<>> values_;
};

} // namespace lumitra
