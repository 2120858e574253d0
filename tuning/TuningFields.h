#pragma once

#include "tuning/TuningRows.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumitra::tuning {

// Where a key's value lives in its row; the slot's type is the key's type.
template <typename Row>
using FieldSlot = std::variant<int& (*)(Row&), std::optional<int>& (*)(Row&), double& (*)(Row&),
                               std::optional<double>& (*)(Row&), bool& (*)(Row&), std::string& (*)(Row&),
                               std::vector<int>& (*)(Row&)>;

// One key of a settings row: its member, and the values it takes (numbers,
// and a list's elements, from `lowest` to `highest`; text one of `choices`,
// or any non-empty text when there are none).
template <typename Row>
struct TuningField {
    std::string_view key;
    FieldSlot<Row> slot;
    double lowest = 0.0;
    double highest = 0.0;
    std::span<const std::string_view> choices{};
    bool required = false; // every row of a settings file gives it
    bool tunable = true;   // the sweep may vary it
};

// The one table of each row's keys: the settings files, the fixtures and
// the sweep's grid all go through it.
const std::vector<TuningField<HeartrateTuning>>& heartrateFields();
const std::vector<TuningField<Spo2Tuning>>& spo2Fields();
const std::vector<TuningField<CameraTuning>>& cameraFields();

const TuningField<HeartrateTuning>* findField(const std::vector<TuningField<HeartrateTuning>>& fields,
                                              std::string_view key);
const TuningField<Spo2Tuning>* findField(const std::vector<TuningField<Spo2Tuning>>& fields, std::string_view key);
const TuningField<CameraTuning>* findField(const std::vector<TuningField<CameraTuning>>& fields, std::string_view key);

// What is wrong with `value` for the field ("must be a whole number from 1
// to 1024"); none when it fits.
std::optional<std::string> refusal(const TuningField<HeartrateTuning>& field, const nlohmann::json& value);
std::optional<std::string> refusal(const TuningField<Spo2Tuning>& field, const nlohmann::json& value);
std::optional<std::string> refusal(const TuningField<CameraTuning>& field, const nlohmann::json& value);

// Stores each key of `values` (an object) in the row, and in the row as
// written. None when all were stored; else why the first key that is
// unknown or whose value does not fit was refused ("\"rawDataSize\" must
// be ..."), with the row as it was.
std::optional<std::string> applyValues(HeartrateTuning& row, const nlohmann::json& values);
std::optional<std::string> applyValues(Spo2Tuning& row, const nlohmann::json& values);
std::optional<std::string> applyValues(CameraTuning& row, const nlohmann::json& values);

// A row from its written form, as applyValues() reads it (null: no row);
// for fixtures and tools. Throws std::invalid_argument with the refusal.
HeartrateTuning heartrateTuningFrom(const nlohmann::json& written);
Spo2Tuning spo2TuningFrom(const nlohmann::json& written);
CameraTuning cameraTuningFrom(const nlohmann::json& written);

} // namespace lumitra::tuning
