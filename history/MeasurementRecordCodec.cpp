/*
 * Reads history records from stored bytes or values and writes them back. Bytes in the plain
 * four-entry layout are read at fixed offsets; other bytes go through StoreValueCodec and then
 * field by field through small readers, which give a default for an entry that is missing or of
 * another kind. The fields read are written out again for comparison, and if the result differs
 * from the stored value, that value is kept in storedForm. encode starts from the kept value and
 * uses the same readers to find changed fields, so a new field needs a reader, a place in
 * writtenForm and a comparison in encode.
 */
#include "history/MeasurementRecordCodec.h"

#include "platform/store/StoreValueCodec.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace lumitra::history::MeasurementRecordCodec {
namespace {

// Gives 0 both for a stored 0 and for an entry that is missing or no number; where the two must
// stay apart, optionalNumberOf is used.
double numberOf(const platform::store::StoreValue& stored, std::string_view key)
{
    const platform::store::StoreValue* entry = stored.find(key);
    const auto value = entry ? entry->number() : std::nullopt;
    return value.value_or(0.0);
}

std::optional<platform::foundation::Instant> dateOf(const platform::store::StoreValue& stored)
{
    const platform::store::StoreValue* entry = stored.find(kDate);
    if (!entry || !entry->date())
        return std::nullopt;
    return *entry->date();
}

MeasurementLabels labelsOf(const platform::store::StoreValue& stored)
{
    MeasurementLabels labels{};
    const platform::store::StoreValue* entry = stored.find(kLabels);
    const platform::store::StoreValue::List* flags = entry ? entry->list() : nullptr;
    if (!flags)
        return labels;
    // Stops at the shorter of the two lists: with 5 stored flags, labels 5 and 6 stay false, and
    // an eighth stored flag is passed over.
    for (size_t label = 0; label < labels.size() && label < flags->size(); ++label) {
        const bool* flag = (*flags)[label].boolean();
        labels[label] = flag && *flag;
    }
    return labels;
}

// A grade text that resultGradeFromKey does not know reads as none. writtenForm then leaves the
// grade out, the comparison in decode finds the difference, and the text survives in storedForm.
std::optional<ResultGrade> gradeOf(const platform::store::StoreValue& stored)
{
    const platform::store::StoreValue* entry = stored.find(kGrade);
    const std::string* text = entry ? entry->text() : nullptr;
    return text ? resultGradeFromKey(*text) : std::nullopt;
}

bool spo2CalibratedOf(const platform::store::StoreValue& stored)
{
    const platform::store::StoreValue* entry = stored.find(kSpo2Calibrated);
    const bool* flag = entry ? entry->boolean() : nullptr;
    return flag && *flag;
}

std::string noteOf(const platform::store::StoreValue& stored)
{
    const platform::store::StoreValue* entry = stored.find(kNote);
    const std::string* text = entry ? entry->text() : nullptr;
    return text ? *text : std::string();
}

std::vector<std::string> customLabelsOf(const platform::store::StoreValue& stored)
{
    std::vector<std::string> names;
    const platform::store::StoreValue* entry = stored.find(kCustomLabels);
    const platform::store::StoreValue::List* list = entry ? entry->list() : nullptr;
    if (!list)
        return names;
    // Items that are no text are skipped but not lost: the shorter list no longer matches the
    // stored one, so decode keeps the stored value whole.
    for (const auto& item : *list)
        if (const std::string* name = item.text())
            names.push_back(*name);
    return names;
}

// The list is built from the string range, one stored value for each text, in the same order.
platform::store::StoreValue storedTexts(const std::vector<std::string>& texts)
{
    return platform::store::StoreValue::List(texts.begin(), texts.end());
}

// The detail's entries; a detail of another kind reads as none.
namespace detail_key {
// These keys are part of stored records. detailOf and storedDetail share them, and a changed
// string would leave the entries of existing records unread.
constexpr std::string_view kBeats = "beats";
constexpr std::string_view kConcerns = "concerns";
constexpr std::string_view kVariabilityGrade = "hrvGrade";
constexpr std::string_view kFrameRate = "fps";
constexpr std::string_view kIntervals = "intervals";
constexpr std::string_view kPulse = "pulse";
constexpr std::string_view kPulseSeconds = "pulseSeconds";
constexpr std::string_view kRateSeconds = "rateSeconds";
constexpr std::string_view kRates = "rates";
constexpr std::string_view kRmssd = "rmssd";
constexpr std::string_view kSdnn = "sdnn";
} // namespace detail_key

// A missing entry and an empty list both give an empty vector, and an item that is no number is
// skipped, so the result can be shorter than the stored list.
std::vector<float> floatsOf(const platform::store::StoreValue& stored, std::string_view key)
{
    std::vector<float> values;
    const platform::store::StoreValue* entry = stored.find(key);
    const platform::store::StoreValue::List* list = entry ? entry->list() : nullptr;
    if (!list)
        return values;
    values.reserve(list->size());
    for (const auto& item : *list)
        if (const auto number = item.number())
            values.push_back(static_cast<float>(*number));
    return values;
}

// Keeps a missing number apart from a stored 0, which SDNN and RMSSD need: storedDetail writes
// each of them only when it is set.
std::optional<double> optionalNumberOf(const platform::store::StoreValue& stored, std::string_view key)
{
    const platform::store::StoreValue* entry = stored.find(key);
    return entry ? entry->number() : std::nullopt;
}

// Null only when the entry is missing or no dictionary. Within a dictionary each part falls back
// by itself, so a detail with a single readable entry still gives an object. That object is built
// anew on each call, so two results for the same value never share an address.
std::shared_ptr<const MeasurementDetail> detailOf(const platform::store::StoreValue& stored)
{
    const platform::store::StoreValue* entry = stored.find(kDetail);
    if (!entry || !entry->dictionary())
        return nullptr;
    using namespace detail_key;
    auto detail = std::make_shared<MeasurementDetail>();
    detail->frameRate = numberOf(*entry, kFrameRate);
    detail->pulse = floatsOf(*entry, kPulse);
    detail->pulseSeconds = numberOf(*entry, kPulseSeconds);
    detail->beats = floatsOf(*entry, kBeats);
    const auto seconds = floatsOf(*entry, kRateSeconds);
    const auto rates = floatsOf(*entry, kRates);
    // Times and rates are stored as two lists and paired by index; pairing stops at the shorter
    // one, so 5 times and 4 rates give 4 points.
    for (size_t i = 0; i < seconds.size() && i < rates.size(); ++i)
        detail->heartrates.push_back({seconds[i], rates[i]});
    detail->sdnn = optionalNumberOf(*entry, kSdnn);
    detail->rmssd = optionalNumberOf(*entry, kRmssd);
    detail->variabilityIntervals = static_cast<int>(numberOf(*entry, kIntervals));
    // An unknown grade text leaves the detail without a grade, as gradeOf does for the record.
    if (const platform::store::StoreValue* grade = entry->find(kVariabilityGrade); grade && grade->text())
        detail->variabilityGrade = resultGradeFromKey(*grade->text());
    if (const platform::store::StoreValue* concerns = entry->find(kConcerns); concerns && concerns->list())
        for (const auto& concern : *concerns->list())
            if (concern.text())
                detail->gradeConcerns.push_back(*concern.text());
    return detail;
}

// Equal when both are null or both hold equal contents. Comparing the pointers would not do,
// because detailOf makes a new object each time and an unchanged detail would look changed.
bool sameDetail(const std::shared_ptr<const MeasurementDetail>& a, const std::shared_ptr<const MeasurementDetail>& b)
{
    return !a == !b && (!a || *a == *b);
}

platform::store::StoreValue::List storedFloats(const std::vector<float>& values)
{
    return platform::store::StoreValue::List(values.begin(), values.end());
}

platform::store::StoreValue storedDetail(const MeasurementDetail& detail)
{
    using namespace detail_key;
    // The points are split into two lists of equal length, which detailOf joins again by index.
    platform::store::StoreValue::List seconds, rates;
    seconds.reserve(detail.heartrates.size());
    rates.reserve(detail.heartrates.size());
    for (const auto& point : detail.heartrates) {
        seconds.emplace_back(point.seconds);
        rates.emplace_back(point.bpm);
    }
    platform::store::StoreValue::Dictionary entries;
    entries.emplace(kBeats, storedFloats(detail.beats));
    entries.emplace(kFrameRate, detail.frameRate);
    entries.emplace(kPulse, storedFloats(detail.pulse));
    entries.emplace(kPulseSeconds, detail.pulseSeconds);
    entries.emplace(kRateSeconds, std::move(seconds));
    entries.emplace(kRates, std::move(rates));
    if (detail.sdnn)
        entries.emplace(kSdnn, *detail.sdnn);
    if (detail.rmssd)
        entries.emplace(kRmssd, *detail.rmssd);
    // The interval count goes with the figures it belongs to: without SDNN and RMSSD it is not
    // written and reads back as 0.
    if (detail.sdnn || detail.rmssd)
        entries.emplace(kIntervals, static_cast<double>(detail.variabilityIntervals));
    if (detail.variabilityGrade)
        entries.emplace(kVariabilityGrade, std::string(resultGradeKey(*detail.variabilityGrade)));
    // No empty list is written, and a missing entry reads back as no concerns, so both directions
    // agree.
    if (!detail.gradeConcerns.empty())
        entries.emplace(kConcerns, platform::store::StoreValue::List(detail.gradeConcerns.begin(), detail.gradeConcerns.end()));
    return entries;
}

// The record as this version writes it.
platform::store::StoreValue writtenForm(const MeasurementRecord& record)
{
    // Optional entries are left out when unset, not written as empty values. A dated record
    // without later fields therefore has just date, heart rate, labels and SpO2, the four entries
    // plainWrittenForm looks for.
    platform::store::StoreValue::Dictionary entries;
    if (record.date)
        entries.emplace(kDate, *record.date);
    if (record.grade)
        entries.emplace(kGrade, std::string(resultGradeKey(*record.grade)));
    // Heart rate, labels and SpO2 are written even when they are 0 or all false.
    entries.emplace(kHeartrate, record.heartrate);
    entries.emplace(kLabels, storedLabels(record.labels));
    entries.emplace(kSpo2, record.spo2);
    if (record.spo2Calibrated)
        entries.emplace(kSpo2Calibrated, true);
    if (record.detail)
        entries.emplace(kDetail, storedDetail(*record.detail));
    if (!record.note.empty())
        entries.emplace(kNote, record.note);
    if (!record.customLabels.empty())
        entries.emplace(kCustomLabels, storedTexts(record.customLabels));
    return entries;
}

// The bytes of a record as this version writes it, with its date, values
// and flags left as zeros: nearly every stored record is exactly this, and
// reading it needs no dictionary.
constexpr std::string_view kWrittenForm{"\x6D\x04"
                                        "\x04" "date" "\x74" "\0\0\0\0\0\0\0\0"
                                        "\x02" "hr" "\x64" "\0\0\0\0\0\0\0\0"
                                        "\x06" "labels" "\x6C\x07" "\x62\0\x62\0\x62\0\x62\0\x62\0\x62\0\x62\0"
                                        "\x04" "spo2" "\x64" "\0\0\0\0\0\0\0\0",
                                        65};
// Each offset is the count of bytes before a value in kWrittenForm: the date has 2 + 1 + 4
// ("date") + 1 = 8 before it, the heart rate 16 + 1 + 2 ("hr") + 1 = 20. A change to the layout
// has to move all four along with the 65.
constexpr size_t kDateAt = 8;
constexpr size_t kHeartrateAt = 20;
constexpr size_t kFirstFlagAt = 38; // the first flag's byte, after its tag
constexpr size_t kSpo2At = 57;

// Copies the bytes instead of casting the pointer, since a value at an offset such as 57 need not
// be aligned for T. The caller makes sure that at + sizeof(T) lies within the bytes.
template <typename T>
T fixedAt(std::string_view bytes, size_t at)
{
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The record when `encoded` is in the written form of a record without
// later fields; nullopt for any other bytes.
std::optional<MeasurementRecord> plainWrittenForm(std::string_view encoded)
{
    // Has to come first: the offsets below are read without further bounds checks and rely on
    // exactly 65 bytes.
    if (encoded.size() != kWrittenForm.size())
        return std::nullopt;
    // Compares the half-open range from..to with the template.
    const auto same = [&](size_t from, size_t to) {
        return std::memcmp(encoded.data() + from, kWrittenForm.data() + from, to - from) == 0;
    };
    // Checks the fixed bytes around the values: 0 to 7, 16 to 19, 28 to 36 and 51 to 56. The
    // 8-byte values between them may hold anything, and the flags with their tags follow in the
    // loop.
    if (!same(0, kDateAt) || !same(kDateAt + 8, kHeartrateAt) || !same(kHeartrateAt + 8, kFirstFlagAt - 1) ||
        !same(kSpo2At - 6, kSpo2At))
        return std::nullopt;
    MeasurementRecord record;
    for (size_t label = 0; label < record.labels.size(); ++label) {
        // Tag and flag alternate, so flag 0 is at 38, flag 1 at 40 and flag 6 at 50, each with its
        // tag one byte before.
        const size_t at = kFirstFlagAt + 2 * label;
        const auto flag = static_cast<std::uint8_t>(encoded[at]);
        // A flag byte other than 0 or 1 is not what the template describes, so the bytes are left
        // to the general decoder.
        if (encoded[at - 1] != kWrittenForm[at - 1] || flag > 1)
            return std::nullopt;
        record.labels[label] = flag == 1;
    }
    record.date = platform::foundation::instantFromMicroseconds(fixedAt<std::int64_t>(encoded, kDateAt));
    record.heartrate = fixedAt<double>(encoded, kHeartrateAt);
    record.spo2 = fixedAt<double>(encoded, kSpo2At);
    return record;
}

} // namespace

std::optional<MeasurementRecord> decode(std::string_view encoded, std::string& problem)
{
    // The quick way needs no comparison with writtenForm: the record has no storedForm because
    // these bytes already are its written form. `problem` is left untouched here.
    if (auto record = plainWrittenForm(encoded))
        return record;
    auto stored = platform::store::StoreValueCodec::decode(encoded, &problem);
    if (!stored)
        return std::nullopt;
    return decode(std::move(*stored));
}

platform::store::StoreValue::List storedLabels(const MeasurementLabels& labels)
{
    platform::store::StoreValue::List flags;
    flags.reserve(labels.size());
    for (bool flag : labels)
        flags.emplace_back(flag);
    return flags;
}

// The fields are copied out first and the value is moved into storedForm last, as the comparison
// still needs it. An unknown key makes the two forms differ, and so does a list of 5 flags, which
// would be written back as 7, or an empty note stored as an entry of its own.
MeasurementRecord decode(platform::store::StoreValue&& stored)
{
    MeasurementRecord record;
    record.heartrate = numberOf(stored, kHeartrate);
    record.spo2 = numberOf(stored, kSpo2);
    record.date = dateOf(stored);
    record.labels = labelsOf(stored);
    record.grade = gradeOf(stored);
    record.spo2Calibrated = spo2CalibratedOf(stored);
    record.detail = detailOf(stored);
    record.note = noteOf(stored);
    record.customLabels = customLabelsOf(stored);
    // Whatever writing the fields read would not give back is kept whole.
    if (writtenForm(record) != stored)
        record.storedForm = std::make_shared<const StoredRecordForm>(std::move(stored));
    return record;
}

platform::store::StoreValue encode(const MeasurementRecord& record)
{
    if (!record.storedForm)
        return writtenForm(record);
    // A copy, because the kept form is shared and constant. `entries` points into this copy, so
    // the readers below see the same value that is being changed.
    platform::store::StoreValue stored = record.storedForm->value();
    // Only a dictionary can take a field; anything else stays as it was.
    platform::store::StoreValue::Dictionary* entries = stored.dictionary();
    if (!entries)
        return stored;
    // What is not changed stays in the form it was stored in, entries this
    // version does not know included.
    if (numberOf(stored, kHeartrate) != record.heartrate)
        entries->insert_or_assign(std::string(kHeartrate), platform::store::StoreValue(record.heartrate));
    // Compared as read, not as stored: an SpO2 entry that is no number reads as 0 and stays in
    // place until the record has another value.
    if (numberOf(stored, kSpo2) != record.spo2)
        entries->insert_or_assign(std::string(kSpo2), platform::store::StoreValue(record.spo2));
    // A date that could not be read gives none on both sides, so the unreadable entry is kept; it
    // is erased only when a readable date was taken away.
    if (dateOf(stored) != record.date) {
        if (record.date)
            entries->insert_or_assign(std::string(kDate), platform::store::StoreValue(*record.date));
        else
            entries->erase(std::string(kDate));
    }
    // An unknown grade text likewise reads as none and outlives edits to other fields, until the
    // record is given a grade.
    if (gradeOf(stored) != record.grade) {
        if (record.grade)
            entries->insert_or_assign(std::string(kGrade), platform::store::StoreValue(std::string(resultGradeKey(*record.grade))));
        else
            entries->erase(std::string(kGrade));
    }
    // A false flag is stored by leaving the entry out, as in writtenForm.
    if (spo2CalibratedOf(stored) != record.spo2Calibrated) {
        if (record.spo2Calibrated)
            entries->insert_or_assign(std::string(kSpo2Calibrated), platform::store::StoreValue(true));
        else
            entries->erase(std::string(kSpo2Calibrated));
    }
    if (labelsOf(stored) != record.labels)
        entries->insert_or_assign(std::string(kLabels), platform::store::StoreValue(storedLabels(record.labels)));
    // A changed detail is replaced as a whole, not merged entry by entry.
    if (!sameDetail(detailOf(stored), record.detail)) {
        if (record.detail)
            entries->insert_or_assign(std::string(kDetail), storedDetail(*record.detail));
        else
            entries->erase(std::string(kDetail));
    }
    // An emptied note takes its entry away, so the record looks as if it never had one.
    if (noteOf(stored) != record.note) {
        if (!record.note.empty())
            entries->insert_or_assign(std::string(kNote), platform::store::StoreValue(record.note));
        else
            entries->erase(std::string(kNote));
    }
    // One changed name rewrites the whole list; an unchanged list keeps items that are no text.
    if (customLabelsOf(stored) != record.customLabels) {
        if (!record.customLabels.empty())
            entries->insert_or_assign(std::string(kCustomLabels), storedTexts(record.customLabels));
        else
            entries->erase(std::string(kCustomLabels));
    }
    return stored;
}

} // namespace lumitra::history::MeasurementRecordCodec
