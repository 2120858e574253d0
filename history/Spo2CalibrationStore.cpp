/*
 * Keeps SpO2 calibrations as one JSON text under a single user defaults key, at most one for each
 * source it saves. Each read parses the whole document, and each change reads it, takes out the
 * source's entry and writes the whole text back. A document that cannot be read, or that has a
 * higher version, stops a change before anything is written. Single entries that cannot be read
 * are passed over when listing but stay in the document when another source is changed.
 */
#include "history/Spo2CalibrationStore.h"

#include "history/UserDefaults.h"
#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace lumitra::history {
namespace {

constexpr int kVersion = 1;
constexpr std::string_view kCameraPrefix = "camera:";
constexpr std::string_view kNamedPrefix = "named:";

using Json = nlohmann::ordered_json;

// The stored document; an empty one when nothing is stored. None, with
// `problem`, for a text this version cannot read.
std::optional<Json> storedDocument(const UserDefaults& defaults, std::string& problem)
{
    // An empty `problem` is what tells "nothing stored" from a failed read, so it should come in
    // empty.
    const auto value = defaults.valueForKey(kSpo2CalibrationsKey, &problem);
    if (!problem.empty())
        return std::nullopt;
    if (!value)
        return Json{{"version", kVersion}, {"calibrations", Json::array()}};
    const std::string* text = value->text();
    if (!text) {
        problem = "the stored calibrations are not a text";
        return std::nullopt;
    }
    // With exceptions turned off, a parse error gives a discarded value, which the next check
    // catches.
    Json document = Json::parse(*text, nullptr, false);
    // The object check has to precede the lookups, as value() throws on anything but an object. A
    // missing version comes back as null, which is no integer, and is refused as well.
    if (document.is_discarded() || !document.is_object() || !document.contains("calibrations") ||
        !document["calibrations"].is_array() || !document.value("version", Json()).is_number_integer()) {
        problem = "the stored calibrations cannot be read";
        return std::nullopt;
    }
    // Only higher versions are refused, so that a change does not rewrite a document whose rules
    // are unknown here.
    if (document["version"].get<int>() > kVersion) {
        problem = "the stored calibrations were written by a newer version of Lumitra";
        return std::nullopt;
    }
    return document;
}

// All five fields must be present and of the right kind, or the entry counts as unreadable; no
// part of it is used alone.
std::optional<StoredSpo2Calibration> calibrationOf(const Json& entry)
{
    if (!entry.is_object())
        return std::nullopt;
    const auto number = [&](const char* name) -> std::optional<double> {
        const auto found = entry.find(name);
        if (found == entry.end() || !found->is_number() || !std::isfinite(found->get<double>()))
            return std::nullopt;
        return found->get<double>();
    };
    const auto source = entry.find("source");
    const auto date = entry.find("date");
    if (source == entry.end() || !source->is_string() || date == entry.end() || !date->is_number_integer())
        return std::nullopt;
    auto parsed = CalibrationSource::fromKey(source->get<std::string>());
    const auto reading = number("reading"), estimate = number("cameraEstimate"), slope = number("slope");
    // A reading of 98 passes, 0 and 101 do not, and the slope must be above 0. The camera's
    // estimate has no range and need only be finite.
    if (!parsed || !reading || !estimate || !slope || !(*reading > 0.0 && *reading <= 100.0) || !(*slope > 0.0))
        return std::nullopt;
    return StoredSpo2Calibration{std::move(*parsed), *reading, *estimate, *slope,
                                 platform::foundation::instantFromMicroseconds(date->get<std::int64_t>())};
}

// The names and kinds here must match what calibrationOf reads, with the date as whole
// microseconds, or a saved entry would be passed over on the next read.
Json entryOf(const StoredSpo2Calibration& calibration)
{
    return Json{{"source", calibration.source.key()},
                {"reading", calibration.reading},
                {"cameraEstimate", calibration.cameraEstimate},
                {"slope", calibration.slope},
                {"date", platform::foundation::microsecondsSince1970(calibration.date)}};
}

bool isOfSource(const Json& entry, const std::string& key)
{
    // Looks at the source alone, so an entry with other unreadable fields is still found. The
    // object check comes first because value() throws on other kinds.
    return entry.is_object() && entry.value("source", Json()) == Json(key);
}

// The stored document with the source's entry taken out (the others as
// stored, those this version cannot read included); `removed` whether
// there was one.
std::optional<Json> documentWithout(const UserDefaults& defaults, const CalibrationSource& source, bool& removed,
                                    std::string& problem)
{
    auto document = storedDocument(defaults, problem);
    if (!document)
        return std::nullopt;
    Json kept = Json::array();
    removed = false;
    // All entries of the source are dropped, duplicates included. The rest are moved over in their
    // order, and the document's other members stay.
    for (auto& entry : (*document)["calibrations"]) {
        if (isOfSource(entry, source.key()))
            removed = true;
        else
            kept.push_back(std::move(entry));
    }
    (*document)["calibrations"] = std::move(kept);
    return document;
}

bool write(UserDefaults& defaults, const Json& document, std::string& problem)
{
    const bool written =
        defaults.writeTogether([&](platform::store::KeyValueStore::Batch& batch) {
            batch.set(kSpo2CalibrationsKey, platform::store::StoreValue(document.dump()));
        }, &problem);
    // Makes sure that a failed write has a reason to show even when the store gives none.
    if (!written && problem.empty())
        problem = "the calibrations could not be written";
    return written;
}

} // namespace

std::string CalibrationSource::key() const
{
    return std::string(kind == Kind::Camera ? kCameraPrefix : kNamedPrefix) + name;
}

// Undoes key(): "camera:back" gives a Camera source named "back". A bare "camera:" is refused, so
// a source with an empty name cannot be read back.
std::optional<CalibrationSource> CalibrationSource::fromKey(std::string_view key)
{
    for (const auto& [prefix, kind] : {std::pair{kCameraPrefix, Kind::Camera}, std::pair{kNamedPrefix, Kind::Named}})
        if (key.starts_with(prefix) && key.size() > prefix.size())
            return CalibrationSource{kind, std::string(key.substr(prefix.size()))};
    return std::nullopt;
}

// An unreadable document gives an empty list, just as an empty store does; only `problem` tells
// the two apart, and it is not touched on success.
std::vector<StoredSpo2Calibration> Spo2CalibrationStore::all(std::string* problem) const
{
    std::string failure;
    const auto document = storedDocument(defaults_, failure);
    if (!document) {
        LUMITRA_WARNING("%s", failure.c_str());
        if (problem)
            *problem = failure;
        return {};
    }
    std::vector<StoredSpo2Calibration> calibrations;
    for (const auto& entry : (*document)["calibrations"]) {
        if (auto calibration = calibrationOf(entry))
            calibrations.push_back(std::move(*calibration));
        else
            LUMITRA_WARNING("a stored SpO2 calibration cannot be read and is passed over: %s", entry.dump().c_str());
    }
    return calibrations;
}

std::optional<StoredSpo2Calibration> Spo2CalibrationStore::find(const CalibrationSource& source) const
{
    // The list is a temporary that lives until the loop ends, so the match can be moved out of it.
    for (auto& calibration : all())
        if (calibration.source == source)
            return std::move(calibration);
    return std::nullopt;
}

bool Spo2CalibrationStore::save(const StoredSpo2Calibration& calibration, std::string& problem)
{
    // `replaced` only fills the parameter: saving goes the same way whether or not the source had
    // an entry. The new entry is added at the end, so saving A again in A, B gives B, A.
    bool replaced = false;
    auto document = documentWithout(defaults_, calibration.source, replaced, problem);
    if (!document)
        return false;
    (*document)["calibrations"].push_back(entryOf(calibration));
    return write(defaults_, *document, problem);
}

bool Spo2CalibrationStore::remove(const CalibrationSource& source, bool& removed, std::string& problem)
{
    auto document = documentWithout(defaults_, source, removed, problem);
    if (!document)
        return false;
    // When the source had no entry, this succeeds without a write, and `removed` tells the caller
    // so.
    return !removed || write(defaults_, *document, problem);
}

} // namespace lumitra::history
