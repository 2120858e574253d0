#pragma once

#include "platform/foundation/Instant.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::history {

class UserDefaults;

// The key of the SpO2 calibrations in the user's defaults: one text, a
// JSON document (see docs/storage.md), read and written only here.
inline constexpr std::string_view kSpo2CalibrationsKey = "spo2_calibrations";

// The camera a calibration belongs to: a machine's camera by its
// description (what the platform names it, the same after a restart or a
// replug), or a recording by the name its user gives the camera that made it.
struct CalibrationSource {
    enum class Kind { Camera, Named };
    Kind kind = Kind::Camera;
    std::string name;

    static CalibrationSource camera(std::string description) { return {Kind::Camera, std::move(description)}; }
    static CalibrationSource named(std::string name) { return {Kind::Named, std::move(name)}; }

    // "camera:NAME" or "named:NAME", as stored.
    std::string key() const;
    // None for a key of neither form or with an empty name.
    static std::optional<CalibrationSource> fromKey(std::string_view key);

    bool operator==(const CalibrationSource&) const = default;
};

// One reading from a clip oximeter beside the camera's own SpO2 at the same
// time: what a later measurement with the same camera is mapped by.
struct StoredSpo2Calibration {
    CalibrationSource source;
    double reading = 0.0;        // the oximeter, percent
    double cameraEstimate = 0.0; // the camera's uncalibrated SpO2 then
    double slope = 1.0;          // 1: the reading corrects an offset only
    platform::foundation::Instant date{};

    bool operator==(const StoredSpo2Calibration&) const = default;
};

// The calibrations of the user's cameras, at most one per source, kept in
// the defaults (so they go with a backup and come back with a restore).
class Spo2CalibrationStore {
public:
    explicit Spo2CalibrationStore(UserDefaults& defaults) : defaults_(defaults) {}

    // Every readable calibration, in the order stored. With `problem`, a
    // stored text that cannot be read (or that a newer version wrote) says
    // so there; the list is then empty.
    std::vector<StoredSpo2Calibration> all(std::string* problem = nullptr) const;
    std::optional<StoredSpo2Calibration> find(const CalibrationSource& source) const;

    // Stores `calibration` in place of the source's earlier one; the others
    // stay exactly as stored. False, with `problem`, when it did not reach
    // the disk, or the stored text cannot be read and would be lost.
    bool save(const StoredSpo2Calibration& calibration, std::string& problem);
    // False, with `problem`, as for save(); true with `removed` false when
    // the source had none.
    bool remove(const CalibrationSource& source, bool& removed, std::string& problem);

private:
    UserDefaults& defaults_;
};

} // namespace lumitra::history
