// The bytes a record is stored as are what older versions read: records
// written now must give exactly the bytes of docs/storage.md's encoding, and
// a record stored in any other form must come back unchanged.
#include "history/HistoryStore.h"
#include "history/MeasurementRecordCodec.h"
#include "history/UserDefaults.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreValueCodec.h"
#include "testing/DetailRecords.h"
#include "testing/HistoryRecords.h"
#include "testing/TestDefaults.h"

#include <gtest/gtest.h>

namespace lumitra::history {
namespace {

using testing::measurementRecord;
using testing::steadyPulseDetail;
using testing::withDetail;
using testing::storedRecords;
using testing::TestDefaults;

// The stored items' bytes, in list order, as hex.
std::vector<std::string> storedBlobs(const std::filesystem::path& file)
{
    // Opens the file directly and reads the rows past HistoryStore and the record codec, so the
    // comparison sees the bytes on disk and not what the codec makes of them.
    platform::store::SqliteDatabase database(file);
    // SQLite's hex() gives uppercase digits, as hexOf and the expected strings do. Ordering by
    // position makes index i the i-th item of the list.
    auto rows = database.prepare("SELECT hex(value) FROM list_items WHERE key = 'values' ORDER BY position");
    std::vector<std::string> blobs;
    while (rows.step())
        blobs.emplace_back(rows.columnText(0));
    return blobs;
}

// Puts the high half of each byte first and uses uppercase, to match hex() in SQLite: the byte
// 0x6D gives digits[6] and digits[13], which is "6D".
std::string hexOf(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    // Unsigned, because a plain char may be signed, and a byte above 0x7F would then index digits
    // with a negative number.
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// Changes its own copy and returns it, so a table of cases can build a graded record in one
// expression.
MeasurementRecord graded(MeasurementRecord record, ResultGrade grade)
{
    record.grade = grade;
    return record;
}

// The expected bytes are spelled out instead of being made with the codec, so a change made alike
// in writing and reading still fails here. Numbers are stored lowest byte first: 72.0 is
// 0x4052000000000000 as a double and appears as 0000000000005240. Entries stand in the order of
// their keys, which is why a grade comes before "hr".
TEST(MeasurementRecordBytesTest, AppendedRecordsAreStoredInTheDocumentedEncoding)
{
    const struct {
        const char* name;
        MeasurementRecord record;
        const char* bytes;
    } cases[] = {
        {"the example of docs/storage.md", measurementRecord(72.0, 97.0, platform::foundation::instantFromMicroseconds(1710945000000000)),
         "6D04"                                                 // a dictionary of four entries
         "04" "64617465" "74" "008AF46C18140600"                // "date": 1710945000000000 µs
         "02" "6872" "64" "0000000000005240"                    // "hr": 72.0
         "06" "6C6162656C73" "6C07" "62006200620062006200620062 00" // "labels": seven false
         "04" "73706F32" "64" "0000000000405840"},              // "spo2": 97.0
        {"fractions, microseconds and two labels",
         measurementRecord(72.4, 97.6, platform::foundation::instantFromMicroseconds(1710889512345678), {0, 6}),
         "6D04"
         "04" "64617465" "74" "4E20A2810B140600"
         "02" "6872" "64" "9A99999999195240"
         "06" "6C6162656C73" "6C07" "62016200620062006200620062 01"
         "04" "73706F32" "64" "6666666666665840"},
        {"no heart rate, a date before 1970", measurementRecord(0.0, 98.0, platform::foundation::instantFromMicroseconds(-1000000), {2}),
         "6D04"
         "04" "64617465" "74" "C0BDF0FFFFFFFFFF"
         "02" "6872" "64" "0000000000000000"
         "06" "6C6162656C73" "6C07" "62006200620162006200620062 00"
         "04" "73706F32" "64" "0000000000805840"},
        {"a graded result: the grade between the date and the heart rate",
         graded(measurementRecord(72.0, 97.0, platform::foundation::instantFromMicroseconds(1710945000000000)), ResultGrade::Fair),
         "6D05"
         "04" "64617465" "74" "008AF46C18140600"
         "05" "6772616465" "73" "04" "66616972"                 // "grade": "fair"
         "02" "6872" "64" "0000000000005240"
         "06" "6C6162656C73" "6C07" "62006200620062006200620062 00"
         "04" "73706F32" "64" "0000000000405840"},
    };
    // One history takes all the cases, so records of different shapes lie side by side and blob i
    // belongs to case i.
    TestDefaults defaults;
    for (const auto& c : cases)
        ASSERT_TRUE(HistoryStore(*defaults).append(c.record)) << c.name;
    const auto blobs = storedBlobs(defaults.file());
    // Stops the test when the counts differ, since the loop below indexes blobs by case.
    ASSERT_EQ(blobs.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string expected = cases[i].bytes;
        // The spaces only divide the expected text for the reader; hex() writes none.
        std::erase(expected, ' ');
        EXPECT_EQ(blobs[i], expected) << cases[i].name;
        // and they read back as the record written
        EXPECT_EQ(storedRecords(*defaults)[i], cases[i].record) << cases[i].name;
    }
}

// A record read from a value that this version would not write itself has to carry that value
// along. Encoding it anew from its fields would drop an entry such as "rr", or turn a float heart
// rate into a double.
TEST(MeasurementRecordBytesTest, ARecordOfAnyOtherFormIsWrittenBackByteForByte)
{
    const platform::foundation::Instant date = platform::foundation::instantFromMicroseconds(1710945000000000);
    // Seven false flags are the form in which a record without labels is written, so the labels
    // are not what makes a case unusual unless the case replaces them.
    const platform::store::StoreValue::List noFlags(7, platform::store::StoreValue(false));
    const struct {
        const char* name;
        platform::store::StoreValue stored;
    } cases[] = {
        {"an entry of a later version",
         platform::store::StoreValue::Dictionary{{"date", date}, {"hr", 72.0}, {"labels", noFlags}, {"rr", 16.0}, {"spo2", 97.0}}},
        {"a float heart rate", platform::store::StoreValue::Dictionary{{"date", date}, {"hr", 72.5f}, {"labels", noFlags}, {"spo2", 97.0}}},
        {"a detail with an entry of a later version",
         platform::store::StoreValue::Dictionary{{"date", date}, {"detail", platform::store::StoreValue::Dictionary{{"fps", 30.0}, {"lf", 1.5}}},
                                {"hr", 72.0}, {"labels", noFlags}, {"spo2", 97.0}}},
        {"a detail that is text",
         platform::store::StoreValue::Dictionary{{"date", date}, {"detail", "none"}, {"hr", 72.0}, {"labels", noFlags}, {"spo2", 97.0}}},
        {"a pulse of doubles",
         platform::store::StoreValue::Dictionary{{"date", date}, {"detail", platform::store::StoreValue::Dictionary{{"pulse", platform::store::StoreValue::List{1.0, 2.0}}}},
                                {"hr", 72.0}, {"labels", noFlags}, {"spo2", 97.0}}},
        {"no SpO2 entry", platform::store::StoreValue::Dictionary{{"date", date}, {"hr", 72.0}, {"labels", noFlags}}},
        {"eight flags", platform::store::StoreValue::Dictionary{{"date", date}, {"hr", 72.0}, {"labels", platform::store::StoreValue::List(8, platform::store::StoreValue(true))},
                                              {"spo2", 97.0}}},
        {"a flag that is a number",
         platform::store::StoreValue::Dictionary{{"date", date}, {"hr", 72.0}, {"labels", platform::store::StoreValue::List{1.0, false, false, false, false, false, false}},
                                {"spo2", 97.0}}},
        {"no record at all", platform::store::StoreValue("72 bpm")},
        {"a grade of a later version", platform::store::StoreValue::Dictionary{{"date", date}, {"grade", "excellent"}, {"hr", 72.0},
                                                              {"labels", noFlags}, {"spo2", 97.0}}},
        {"a grade that is a number", platform::store::StoreValue::Dictionary{{"date", date}, {"grade", 1.0}, {"hr", 72.0},
                                                            {"labels", noFlags}, {"spo2", 97.0}}},
        {"a grade beside an entry of a later version",
         platform::store::StoreValue::Dictionary{{"date", date}, {"grade", "poor"}, {"hr", 72.0}, {"labels", noFlags}, {"rr", 16.0},
                                {"spo2", 97.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDefaults defaults;
        // Stored past the record codec, as a list of one item under the history's key, so that
        // forms the codec does not write can be put there.
        defaults->setObject(platform::store::StoreValue(platform::store::StoreValue::List{c.stored}), HistoryKey::kValues);
        const auto read = storedRecords(*defaults);
        ASSERT_EQ(read.size(), 1u);
        // Replacing the history with what was read writes the same bytes.
        ASSERT_TRUE(HistoryStore(*defaults).replaceAll(read));
        // The expected bytes come from the value put in and not from the record read, so a loss in
        // reading shows as well as one in writing.
        EXPECT_EQ(storedBlobs(defaults.file()), std::vector<std::string>{hexOf(platform::store::StoreValueCodec::encode(c.stored))});
        EXPECT_EQ(storedRecords(*defaults), read);
    }
}

// Entries fall back one at a time: a date held as text leaves the record without a date, yet the
// heart rate of 60 beside it is still read. A float is accepted as a heart rate, while text gives
// 0. A flag list that is too short still gives the flags it has.
TEST(MeasurementRecordBytesTest, EntriesOfAnotherFormReadAsAbsent)
{
    const struct {
        const char* name;
        platform::store::StoreValue stored;
        double heartrate;
        bool dated;
        bool firstLabel;
    } cases[] = {
        {"a float heart rate", platform::store::StoreValue::Dictionary{{"hr", 72.5f}}, 72.5, false, false},
        {"a heart rate as text", platform::store::StoreValue::Dictionary{{"hr", "72"}}, 0, false, false},
        {"a date as text", platform::store::StoreValue::Dictionary{{"date", "2024-03-20"}, {"hr", 60.0}}, 60, false, false},
        {"a flag as a number", platform::store::StoreValue::Dictionary{{"labels", platform::store::StoreValue::List{1.0}}}, 0, false, false},
        {"a short flag list", platform::store::StoreValue::Dictionary{{"labels", platform::store::StoreValue::List{true}}}, 0, false, true},
        {"a list", platform::store::StoreValue::List{72.0}, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDefaults defaults;
        defaults->setObject(platform::store::StoreValue(platform::store::StoreValue::List{c.stored}), HistoryKey::kValues);
        const auto read = storedRecords(*defaults);
        ASSERT_EQ(read.size(), 1u);
        // 72.5 has an exact float form, so widening it to a double leaves this comparison exact.
        EXPECT_EQ(read[0].heartrate, c.heartrate);
        // None of the cases holds an "spo2" entry, and a missing one reads as 0.
        EXPECT_EQ(read[0].spo2, 0);
        EXPECT_EQ(read[0].date.has_value(), c.dated);
        EXPECT_EQ(read[0].hasLabel(0), c.firstLabel);
    }
}

// Older versions read the four entries they know and pass over the rest:
// a record with a detail must store exactly the bytes of the same record
// without one, plus the entry "detail".
TEST(MeasurementRecordDetailTest, ADetailIsOneEntryMoreBesideTheFourOlderVersionsRead)
{
    const MeasurementRecord plain = measurementRecord(72.4, 97.0, platform::foundation::instantFromMicroseconds(1710945000000000), {3});
    const struct {
        const char* name;
        MeasurementDetail detail;
    } cases[] = {
        {"a whole detail", steadyPulseDetail()},
        {"no variability", [] {
             // Both figures and their interval count are cleared together. The comparison further
             // down then shows that empty figures come back empty and not as 0.
             auto detail = steadyPulseDetail(15.0);
             detail.sdnn.reset();
             detail.rmssd.reset();
             detail.variabilityIntervals = 0;
             return detail;
         }()},
        {"nothing but a frame rate", [] {
             // Just the frame rate is set; the other fields keep their defaults and have to come
             // back from the store as those defaults.
             MeasurementDetail detail;
             detail.frameRate = 30;
             return detail;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDefaults defaults;
        const MeasurementRecord detailed = withDetail(plain, c.detail);
        // The plain record goes in first, so blobs[0] holds the bytes that the detailed one is
        // compared with once its detail is taken out.
        ASSERT_TRUE(HistoryStore(*defaults).append(plain));
        ASSERT_TRUE(HistoryStore(*defaults).append(detailed));
        const auto blobs = storedBlobs(defaults.file());
        ASSERT_EQ(blobs.size(), 2u);

        // A trip through the bytes gives a value whose dictionary can be edited. The strings in
        // blobs are hex text, so the encoding is made again here.
        auto stored = platform::store::StoreValueCodec::decode(platform::store::StoreValueCodec::encode(MeasurementRecordCodec::encode(detailed)));
        // The pointer from dictionary() is followed below, so a value of another kind has to stop
        // the test first.
        ASSERT_TRUE(stored && stored->dictionary());
        EXPECT_EQ(stored->dictionary()->size(), 5u);
        EXPECT_EQ(stored->find("detail")->kind(), platform::store::StoreValue::Kind::Dictionary);
        // Without "detail" the value has to encode to the plain record's bytes, the entry count
        // included, which goes back from five to four.
        stored->dictionary()->erase("detail");
        EXPECT_EQ(hexOf(platform::store::StoreValueCodec::encode(*stored)), blobs[0]);

        // Read back whole, as this version writes it, and not as a form of its own.
        const auto read = storedRecords(*defaults);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0], plain);
        EXPECT_EQ(read[1], detailed);
        ASSERT_TRUE(read[1].detail);
        EXPECT_EQ(*read[1].detail, c.detail);
        // An empty storedForm means that the record can be written anew from its fields. A set one
        // would mean that part of the detail was not recognised as this version's own form.
        EXPECT_FALSE(read[1].storedForm);
    }
}

// Relabelling is tried on two kinds of record: one that is written from its fields, and one that
// carries a storedForm, where the new labels have to go into the value that was kept.
TEST(MeasurementRecordDetailTest, RelabellingAndReplacingKeepTheDetail)
{
    TestDefaults defaults;
    const MeasurementRecord detailed =
        withDetail(measurementRecord(72.0, 97.0, platform::foundation::instantFromMicroseconds(1710945000000000)), steadyPulseDetail());
    ASSERT_TRUE(HistoryStore(*defaults).append(detailed));
    MeasurementLabels labels{};
    labels[1] = true;
    // The record passed in is const and keeps its old labels, so the result has to be read from
    // the store again.
    HistoryStore(*defaults).relabel(detailed, labels);
    auto read = storedRecords(*defaults);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].hasLabel(1));
    ASSERT_TRUE(read[0].detail);
    EXPECT_EQ(*read[0].detail, steadyPulseDetail());

    // A stored form of its own (an entry of a later version) keeps it too.
    platform::store::StoreValue later = MeasurementRecordCodec::encode(detailed);
    // One unknown entry is enough to make the record keep its stored form when it is read.
    later.dictionary()->emplace("rr", 16.0);
    defaults->setObject(platform::store::StoreValue(platform::store::StoreValue::List{later}), HistoryKey::kValues);
    read = storedRecords(*defaults);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0].storedForm);
    // The record as read is passed, together with its storedForm, and not detailed, which lacks
    // the extra entry.
    HistoryStore(*defaults).relabel(read[0], labels);
    read = storedRecords(*defaults);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0].detail);
    EXPECT_EQ(*read[0].detail, steadyPulseDetail());
    EXPECT_TRUE(read[0].hasLabel(1));
    // A fresh encoding from the fields would have no place for "rr", so finding it shows that the
    // labels were changed within the kept value.
    EXPECT_NE(read[0].storedForm->value().find("rr"), nullptr);
}

// A calibrated SpO2 is one boolean entry more, which older versions pass
// over; relabelling keeps it, and a record stored with it false or in
// another form reads as not calibrated.
TEST(MeasurementRecordCalibrationTest, ACalibratedSpo2IsOneEntryMoreThatRelabellingKeeps)
{
    TestDefaults defaults;
    const MeasurementRecord plain = measurementRecord(72.0, 95.0, platform::foundation::instantFromMicroseconds(1710945000000000));
    // The two records share their date and figures, so the flag alone tells them apart.
    MeasurementRecord calibrated = plain;
    calibrated.spo2Calibrated = true;
    ASSERT_TRUE(HistoryStore(*defaults).append(plain));
    ASSERT_TRUE(HistoryStore(*defaults).append(calibrated));
    const auto blobs = storedBlobs(defaults.file());
    ASSERT_EQ(blobs.size(), 2u);
    // The four entries of docs/storage.md, then 0E 'spo2Calibrated' 62 01.
    EXPECT_EQ(blobs[1], "6D05" + blobs[0].substr(4) + "0E" + hexOf("spo2Calibrated") + "6201");

    MeasurementLabels labels{};
    labels[0] = true;
    HistoryStore(*defaults).relabel(calibrated, labels);
    const auto read = storedRecords(*defaults);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_FALSE(read[0].spo2Calibrated);
    EXPECT_TRUE(read[1].spo2Calibrated);
    EXPECT_TRUE(read[1].hasLabel(0));
    // The flag set to true is a form this version writes itself, so nothing has to be kept beside
    // the fields.
    EXPECT_FALSE(read[1].storedForm);

    // An uncalibrated record is written without this entry. Even a plain false is therefore a form
    // that has to be kept, just like the number 1.0.
    for (const platform::store::StoreValue& flag : {platform::store::StoreValue(false), platform::store::StoreValue(1.0)}) {
        platform::store::StoreValue stored = MeasurementRecordCodec::encode(plain);
        stored.dictionary()->emplace("spo2Calibrated", flag);
        // The value is moved into the decoder and not used again; the checks below look at the
        // form the record kept.
        const MeasurementRecord other = MeasurementRecordCodec::decode(std::move(stored));
        EXPECT_FALSE(other.spo2Calibrated);
        ASSERT_TRUE(other.storedForm); // and written back as it was
        EXPECT_EQ(*other.storedForm->value().find("spo2Calibrated"), flag);
    }
}

// What a record with a detail costs in the store, against the plain one.
TEST(MeasurementRecordDetailTest, ADetailedRecordStaysUnderTwoKilobytes)
{
    const MeasurementRecord plain = measurementRecord(72.0, 97.0, platform::foundation::instantFromMicroseconds(1710945000000000));
    const auto plainBytes = platform::store::StoreValueCodec::encode(MeasurementRecordCodec::encode(plain)).size();
    const auto detailedBytes =
        platform::store::StoreValueCodec::encode(MeasurementRecordCodec::encode(withDetail(plain, steadyPulseDetail()))).size();
    // The head takes 2 bytes, the date 14, "hr" 12, the labels 23 and "spo2" 14, which makes 65.
    // An entry is a length byte, the key, a tag and the value, so the date takes 1 + 4 + 1 + 8.
    EXPECT_EQ(plainBytes, 65u);
    EXPECT_LT(detailedBytes, 2048u);
    // Puts the size in the test report, where growth that stays below the limit can still be seen.
    RecordProperty("detailedBytes", static_cast<int>(detailedBytes));
}

// Most records are read without building a dictionary; whatever the bytes,
// that must read them as the general decoder does.
TEST(MeasurementRecordBytesTest, TheWrittenFormIsReadAsAnyOtherValue)
{
    const std::string written =
        platform::store::StoreValueCodec::encode(MeasurementRecordCodec::encode(measurementRecord(72.4, 97.6, platform::foundation::instantFromMicroseconds(-5), {1, 6})));
    // Offsets count from the start of the bytes as written. The head is at 0 and 1, the date from
    // 2 to 15, and "hr" starts at 16 with its length, so 18 is the second letter of the key and 19
    // its tag. The second flag has its tag at 39 and its value at 40. A change to the encoding
    // moves these places, and the cases would then no longer test what their names say.
    const auto changed = [&](size_t at, char byte) {
        std::string bytes = written;
        bytes[at] = byte;
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"as written", written},
        {"a flag of 2", changed(40, 2)},
        {"a flag that is a double's tag", changed(39, 'd')},
        {"a key of another name", changed(18, 'x')},
        {"a float's tag for the heart rate", changed(19, 'f')},
        {"one byte short", written.substr(0, written.size() - 1)},
        {"a byte more", written + '\0'},
        {"five entries", changed(1, 5)},
        {"graded", platform::store::StoreValueCodec::encode(MeasurementRecordCodec::encode(
                       graded(measurementRecord(60.0, 0.0, platform::foundation::instantFromMicroseconds(5)), ResultGrade::Good)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        // This overload takes the raw bytes, while the one used below takes a value that the
        // general decoder has already built.
        const auto read = MeasurementRecordCodec::decode(c.bytes, problem);
        auto value = platform::store::StoreValueCodec::decode(c.bytes);
        // Both have to accept the bytes or both refuse them. Past this line a record that was read
        // means that value is set too, so it can be followed.
        ASSERT_EQ(read.has_value(), value.has_value()) << problem;
        if (read)
            EXPECT_EQ(*read, MeasurementRecordCodec::decode(std::move(*value)));
        else
            EXPECT_FALSE(problem.empty());
    }
}

} // namespace
} // namespace lumitra::history
