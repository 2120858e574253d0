#pragma once

#include <array>
#include <string_view>

namespace lumitra::exchange::Fhir {

inline constexpr std::string_view kLoinc = "http://loinc.org";
inline constexpr std::string_view kUcum = "http://unitsofmeasure.org";
inline constexpr std::string_view kObservationCategory = "http://terminology.hl7.org/CodeSystem/observation-category";
inline constexpr std::string_view kUriIdentifier = "urn:ietf:rfc:3986";

inline constexpr std::string_view kHeartRate = "8867-4";
inline constexpr std::string_view kPulseOximetry = "59408-5";
inline constexpr std::string_view kOxygenSaturation = "2708-6";
// R-R interval standard deviation (heart rate variability), SDNN.
inline constexpr std::string_view kHrvSdnn = "80404-7";

inline constexpr std::string_view kPerMinute = "/min";
inline constexpr std::string_view kPercent = "%";
inline constexpr std::string_view kMilliseconds = "ms";

// RMSSD has no LOINC code of its own: it is coded in our own system, and
// its text says what it is.
inline constexpr std::string_view kVariabilitySystem = "https://lumitra.app/fhir/CodeSystem/hrv";
inline constexpr std::string_view kRmssd = "rmssd";

// Our own code system for the labels, and the extension that carries one on a note.
inline constexpr std::string_view kLabelSystem = "https://lumitra.app/fhir/CodeSystem/label";
inline constexpr std::string_view kLabelExtension = "https://lumitra.app/fhir/StructureDefinition/label";
// In label order, as the records keep the flags.
inline constexpr std::array<std::string_view, 7> kLabelCodes = {
    "resting", "active", "working", "training-before", "training-after", "sleep-before", "sleep-after"};

// The extension that carries one of the user's own labels on a note, as a
// valueString: it has no code. The user's own note is a note of its own,
// with its text alone.
inline constexpr std::string_view kCustomLabelExtension = "https://lumitra.app/fhir/StructureDefinition/custom-label";

// Our own code system for a result's grade ("good", "fair", "poor"), and the
// extension that carries it on a note. A note, not Observation.interpretation:
// that one's codes say where the value lies against a reference range (high,
// low, normal), not how far the measurement can be trusted.
inline constexpr std::string_view kGradeSystem = "https://lumitra.app/fhir/CodeSystem/grade";
inline constexpr std::string_view kGradeExtension = "https://lumitra.app/fhir/StructureDefinition/grade";

// How an SpO2 was measured, as Observation.method: calibrated, by one reading
// of a clip oximeter beside the camera's own value, for the camera that
// measured it. Our own code system, as no standard one has this.
inline constexpr std::string_view kMethodSystem = "https://lumitra.app/fhir/CodeSystem/method";
inline constexpr std::string_view kCalibratedSpo2 = "calibrated-spo2";

} // namespace lumitra::exchange::Fhir
