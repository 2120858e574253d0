/*
 * Holds the tables that tie each settings key to a member of its row, and the templates that check
 * and store values by them. A key goes through find(), its value through refusalOf() and then
 * assign(), and apply() does this for a whole object. The type of a field's slot decides both the
 * check and the conversion, so the cases of refusalOf(), the assign() overloads and the
 * alternatives of FieldSlot have to stay in step. The public functions are overloads by row type
 * that pick the matching table.
 */
#include "tuning/TuningFields.h"

#include "platform/foundation/PrintableText.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <type_traits>

namespace lumitra::tuning {
namespace {

// Each instance of these accessors is a plain function from the row to one member. Members of a
// nested row are reached from the outer row as well, so one table can list both kinds; the type of
// the reference returned picks the alternative of FieldSlot.
template <auto Member>
auto& heartrate(HeartrateTuning& row) { return row.*Member; }
template <auto Member>
auto& pulseRate(HeartrateTuning& row) { return row.pulseRate.*Member; }
template <auto Member>
auto& spo2(Spo2Tuning& row) { return row.*Member; }
template <auto Member>
auto& camera(CameraTuning& row) { return row.*Member; }
template <auto Member>
auto& ratioOfRatios(Spo2Tuning& row) { return row.ratioOfRatios.*Member; }
template <auto Member>
auto& calibrated(Spo2Tuning& row) { return row.calibrated.*Member; }

using H = HeartrateTuning;
using P = PulseRateRow;
using S = Spo2Tuning;
using R = RatioOfRatiosRow;
using C = CalibratedRow;
using K = CameraTuning;

// The first name in each of these lists is the default its row starts with.
constexpr std::string_view kHeartrateEstimators[] = {kCosinePeakEstimator, kPulseRateEstimator};
constexpr std::string_view kSpo2Estimators[] = {kRatioOfRatiosEstimator, kCalibratedSpo2Estimator};
constexpr std::string_view kRedSwings[] = {"spread", "alongPulse"};

constexpr double kFrames = 1024; // the longest window any estimator reads
constexpr double kManyFrames = 100000;

// %g drops trailing zeros, so 1024.0 reads "1024" and 0.5 reads "0.5". Its six significant digits
// are enough for 100000, the highest bound in the tables.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The type is tested before the range, because get<double>() throws on a value such as a text. A
// JSON null fits no kind of field, so a key cannot be unset by giving null.
template <typename Row>
std::optional<std::string> refusalOf(const TuningField<Row>& field, const nlohmann::json& value)
{
    const std::string range = " from " + number(field.lowest) + " to " + number(field.highest);
    const auto inRange = [&](const nlohmann::json& v) {
        const double x = v.get<double>();
        return x >= field.lowest && x <= field.highest;
    };
    // Goes by how the number is stored, not by its value: 512 passes, while 512.0 is a
    // floating-point number and is refused.
    const auto whole = [&](const nlohmann::json& v) { return v.is_number_integer() && inRange(v); };
    // The numbers are positions in FieldSlot: int, optional int, double, optional double, bool,
    // string, and a list of int as the default. Reordering the variant without these cases would
    // check values as the wrong type.
    switch (field.slot.index()) {
    case 0:
    case 1:
        if (!whole(value))
            return "must be a whole number" + range;
        return std::nullopt;
    case 2:
    case 3:
        // Whole numbers are accepted here too, so 40 and 40.5 both fit "minimumBpm".
        if (!value.is_number() || !inRange(value))
            return "must be a number" + range;
        return std::nullopt;
    case 4:
        if (!value.is_boolean())
            return std::string("must be true or false");
        return std::nullopt;
    // The bounds are not looked at for text, nor for true or false, which is why such fields carry
    // 0 and 0 in the tables.
    case 5: {
        if (field.choices.empty()) {
            if (!value.is_string() || value.get_ref<const std::string&>().empty())
                return std::string("must be a non-empty text");
            return std::nullopt;
        }
        if (value.is_string() &&
            std::find(field.choices.begin(), field.choices.end(), value.get_ref<const std::string&>()) !=
                field.choices.end())
            return std::nullopt;
        // Joins the names as a sentence would: two give "a" or "b", three give "a", "b" or "c".
        // The test for the first name comes before the test for the last, so a single name gets no
        // "or".
        std::string names;
        for (std::size_t i = 0; i < field.choices.size(); ++i)
            names += (i == 0 ? "\"" : i + 1 == field.choices.size() ? " or \"" : ", \"") +
                     std::string(field.choices[i]) + "\"";
        return "must be " + names;
    }
    default:
        // The bounds hold for each element, not for the length. An empty list passes, since
        // all_of() is true of no elements.
        if (!value.is_array() || !std::all_of(value.begin(), value.end(), whole))
            return "must be a list of whole numbers" + range;
        return std::nullopt;
    }
}

// One overload for each member type a slot can refer to; std::visit needs them all to compile.
// They convert without checks, so refusalOf() must have accepted the value first: its range keeps
// a large whole number from being narrowed to an int it does not fit. Storing into an optional
// member is what makes the key count as given.
void assign(int& member, const nlohmann::json& value) { member = value.get<int>(); }
void assign(std::optional<int>& member, const nlohmann::json& value) { member = value.get<int>(); }
void assign(double& member, const nlohmann::json& value) { member = value.get<double>(); }
void assign(std::optional<double>& member, const nlohmann::json& value) { member = value.get<double>(); }
void assign(bool& member, const nlohmann::json& value) { member = value.get<bool>(); }
void assign(std::string& member, const nlohmann::json& value) { member = value.get<std::string>(); }
void assign(std::vector<int>& member, const nlohmann::json& value) { member = value.get<std::vector<int>>(); }

// The pointer is into `fields` and lasts as long as that vector; the tables below are static, so
// pointers into them stay good.
template <typename Row>
const TuningField<Row>* find(const std::vector<TuningField<Row>>& fields, std::string_view key)
{
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const auto& field) { return field.key == key; });
    return found == fields.end() ? nullptr : &*found;
}

// Merges the values into the row: keys not named keep what they had, in the members and in
// `written`. Required keys are not asked for here, so a few keys can be applied on their own.
template <typename Row>
std::optional<std::string> apply(Row& row, const nlohmann::json& values, const std::vector<TuningField<Row>>& fields)
{
    if (!values.is_object())
        return std::string("must be an object of key to value");
    // The work is done on a copy, so a refusal at the third key does not leave the first two
    // stored.
    Row changed = row;
    // This also marks the row as present: even an empty object of values turns a null `written`
    // into {}, and present() is then true.
    if (!changed.written.is_object())
        changed.written = nlohmann::json::object();
    for (const auto& item : values.items()) {
        // Named, not bound: clang 14 cannot capture a structured binding.
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        const auto* field = find(fields, key);
        if (field == nullptr)
            return "unknown key \"" + platform::foundation::printable(key) + "\"";
        if (auto why = refusalOf(*field, value))
            return "\"" + key + "\" " + *why;
        // The slot is called on the copy, and the type of reference it returns selects the
        // assign() overload.
        std::visit([&](auto slot) { assign(slot(changed), value); }, field->slot);
        // Kept as given, so a key applied twice shows its latest value and defaults do not appear.
        changed.written[key] = value;
    }
    row = std::move(changed);
    return std::nullopt;
}

template <typename Row>
Row rowFrom(const nlohmann::json& written, const std::vector<TuningField<Row>>& fields)
{
    Row row;
    // The members keep their defaults and `written` stays null, so present() is false.
    if (written.is_null())
        return row; // no row
    if (const auto why = apply(row, written, fields))
        throw std::invalid_argument(*why);
    return row;
}

} // namespace

// Built on the first call and shared from then on. After the key and slot, an entry gives the
// lowest and highest value, the choices, whether it is required and whether it is tunable; what is
// left out means no choices, not required and tunable. "iPhoneModel" is required and not tunable,
// as it says which device the row is for.
const std::vector<TuningField<HeartrateTuning>>& heartrateFields()
{
    static const std::vector<TuningField<H>> fields = {
        {"iPhoneModel", &heartrate<&H::deviceRow>, 0, 0, {}, true, false},
        {"estimator", &heartrate<&H::estimator>, 0, 0, kHeartrateEstimators},
        {"rawDataSize", &heartrate<&H::rawDataSize>, 1, kFrames, {}, true},
        {"skipFramesBetweenMeasurements", &heartrate<&H::skipFramesBetweenMeasurements>, 0, kFrames, {}, true},
        {"minimumBpm", &heartrate<&H::minimumBpm>, 0, 300},
        {"TTValidPercent", &heartrate<&H::validPercent>, 0, 1000}, // above 100 accepts none
        {"TTMaxDistance", &heartrate<&H::maximumDistance>, 0, kFrames},
        {"neededValidHeartrate", &heartrate<&H::neededValidHeartrate>, 0, kManyFrames, {}, true},
        {"noPulseStopSeconds", &heartrate<&H::noPulseStopSeconds>, 0, 3600},
        {"minimumFrames", &pulseRate<&P::minimumFrames>, 8, kFrames},
        {"firstEstimateFrames", &pulseRate<&P::firstEstimateFrames>, 0, kFrames},
        {"maximumBpm", &pulseRate<&P::maximumBpm>, 0, 300},
        {"minimumPeakShare", &pulseRate<&P::minimumPeakShare>, 0, 1},
        {"minimumCorrelation", &pulseRate<&P::minimumCorrelation>, -1, 1},
        {"minimumRegularity", &pulseRate<&P::minimumRegularity>, 0, 1},
        {"intervalTolerance", &pulseRate<&P::intervalTolerance>, 0, 1},
        {"minimumAsymmetry", &pulseRate<&P::minimumAsymmetry>, 0, 10},
        {"agreeingEstimates", &pulseRate<&P::agreeingEstimates>, 1, 100},
        {"agreementPercent", &pulseRate<&P::agreementPercent>, 0, 100},
        {"beatCountTolerance", &pulseRate<&P::beatCountTolerance>, 0, 1},
        {"movementFactor", &pulseRate<&P::movementFactor>, 0, 100},
    };
    return fields;
}

// "minimumCorrelation" is also a heart-rate key. Here it is bound to the calibrated row, and the
// two do not meet because each row type has its own table.
const std::vector<TuningField<Spo2Tuning>>& spo2Fields()
{
    static const std::vector<TuningField<S>> fields = {
        {"iPhoneModel", &spo2<&S::deviceRow>, 0, 0, {}, true, false},
        {"estimator", &spo2<&S::estimator>, 0, 0, kSpo2Estimators},
        {"rawDataSize", &spo2<&S::rawDataSize>, 1, kFrames, {}, true},
        {"framesBeforeBeginning", &spo2<&S::framesBeforeBeginning>, 0, kFrames},
        {"skipFramesBetweenMeasurements", &spo2<&S::skipFramesBetweenMeasurements>, 0, kFrames, {}, true},
        {"neededValidSpo2", &spo2<&S::neededValidSpo2>, 0, kManyFrames, {}, true},
        {"grids", &spo2<&S::grids>, 1, 16, {}, true},
        {"secondsAfterHeartrate", &spo2<&S::secondsAfterHeartrate>, 0, 3600},
        {"acceptanceThreshold", &spo2<&S::acceptanceThreshold>, 0, 100},
        {"needsCalibration", &spo2<&S::needsCalibration>},
        {"useNewAlgorithm", &ratioOfRatios<&R::useNewAlgorithm>},
        {"useTrend", &ratioOfRatios<&R::useTrend>},
        {"calibrationA", &calibrated<&C::calibrationA>, -1000, 1000},
        {"calibrationB", &calibrated<&C::calibrationB>, -1000, 1000},
        {"blueCalibrationA", &calibrated<&C::blueCalibrationA>, -1000, 1000},
        {"blueCalibrationB", &calibrated<&C::blueCalibrationB>, -1000, 1000},
        {"lowestSpo2", &calibrated<&C::lowestSpo2>, 0, 100},
        {"highestSpo2", &calibrated<&C::highestSpo2>, 0, 100},
        {"minimumCorrelation", &calibrated<&C::minimumCorrelation>, -1, 1},
        {"redSwing", &calibrated<&C::redSwing>, 0, 0, kRedSwings},
    };
    return fields;
}

// Every key is required, so a camera row in a settings file has to spell out each mode, including
// those that are 0.
const std::vector<TuningField<CameraTuning>>& cameraFields()
{
    // AVFoundation-style mode numbers; the capture device says which it supports
    static const std::vector<TuningField<K>> fields = {
        {"iPhoneModel", &camera<&K::deviceRow>, 0, 0, {}, true, false},
        {"exposureMode", &camera<&K::exposureMode>, 0, 3, {}, true},
        {"whiteBalanceMode", &camera<&K::whiteBalanceMode>, 0, 3, {}, true},
        {"focusMode", &camera<&K::focusMode>, 0, 3, {}, true},
        {"flashMode", &camera<&K::focusRangeRestriction>, 0, 3, {}, true},
        {"automaticallyEnablesLowLightBoostWhenAvailable", &camera<&K::lowLightBoost>, 0, 0, {}, true},
    };
    return fields;
}

// The templates above are local to this file; these overloads let a template elsewhere, such as
// rowProblem(), call findField() for whichever row type it has.
const TuningField<HeartrateTuning>* findField(const std::vector<TuningField<HeartrateTuning>>& fields,
                                              std::string_view key)
{
    return find(fields, key);
}

const TuningField<Spo2Tuning>* findField(const std::vector<TuningField<Spo2Tuning>>& fields, std::string_view key)
{
    return find(fields, key);
}

const TuningField<CameraTuning>* findField(const std::vector<TuningField<CameraTuning>>& fields, std::string_view key)
{
    return find(fields, key);
}

std::optional<std::string> refusal(const TuningField<CameraTuning>& field, const nlohmann::json& value)
{
    return refusalOf(field, value);
}

// The row type fixes the table, so values cannot be applied by the keys of another kind of row.
std::optional<std::string> applyValues(CameraTuning& row, const nlohmann::json& values)
{
    return apply(row, values, cameraFields());
}

// Goes through apply(), which does not ask for required keys, so a fixture may give only the keys
// it needs.
CameraTuning cameraTuningFrom(const nlohmann::json& written) { return rowFrom(written, cameraFields()); }

std::optional<std::string> refusal(const TuningField<HeartrateTuning>& field, const nlohmann::json& value)
{
    return refusalOf(field, value);
}

std::optional<std::string> refusal(const TuningField<Spo2Tuning>& field, const nlohmann::json& value)
{
    return refusalOf(field, value);
}

std::optional<std::string> applyValues(HeartrateTuning& row, const nlohmann::json& values)
{
    return apply(row, values, heartrateFields());
}

std::optional<std::string> applyValues(Spo2Tuning& row, const nlohmann::json& values)
{
    return apply(row, values, spo2Fields());
}

// {"rawDataSize": 0} throws with "rawDataSize" must be a whole number from 1 to 1024, while {}
// gives a present row of defaults.
HeartrateTuning heartrateTuningFrom(const nlohmann::json& written) { return rowFrom(written, heartrateFields()); }

Spo2Tuning spo2TuningFrom(const nlohmann::json& written) { return rowFrom(written, spo2Fields()); }

} // namespace lumitra::tuning
