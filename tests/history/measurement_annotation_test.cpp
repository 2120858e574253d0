// A note and own labels are two optional entries of a record: a record
// without them keeps the bytes older versions read, and what the user types
// is stored only as text every export can carry.
#include "history/HistoryStore.h"
#include "history/MeasurementAnnotation.h"
#include "history/MeasurementRecordCodec.h"
#include "history/UserDefaults.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreValueCodec.h"
#include "testing/HistoryRecords.h"
#include "testing/TestDefaults.h"

#include <gtest/gtest.h>

namespace lumitra::history {
namespace {

using testing::measurementRecord;
using testing::storedRecords;
using testing::TestDefaults;

// The record passes through both codecs, record to store value and store value to bytes, so a
// comparison covers exactly what is stored. Each byte becomes two upper-case digits, high half
// first, so a count of characters in this text is twice the count of bytes.
std::string storedHex(const MeasurementRecord& record)
{
    std::string hex;
    for (unsigned char byte : platform::store::StoreValueCodec::encode(MeasurementRecordCodec::encode(record))) {
        static const char* digits = "0123456789ABCDEF";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// Uses the same digit order as storedHex, so expected bytes can be put together by joining
// strings. Reading each char as unsigned matters for bytes above 7F, which could otherwise give a
// negative index into digits.
std::string hexText(std::string_view text)
{
    std::string hex;
    for (unsigned char byte : text) {
        static const char* digits = "0123456789ABCDEF";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// The instant is fixed, so every call returns an equal record. The tests rely on this when they
// pass example() both to append and to annotate, and when they compare against it at the end.
MeasurementRecord example() { return measurementRecord(72.0, 97.0, platform::foundation::instantFromMicroseconds(1710945000000000)); }

// Labels come last here, though first in the struct, so that callers who set no flag can leave
// them out; the default has every flag off.
MeasurementAnnotation annotation(std::vector<std::string> customLabels, std::string note, MeasurementLabels labels = {})
{
    return {labels, std::move(customLabels), std::move(note)};
}

TEST(MeasurementAnnotationBytesTest, NoteAndOwnLabelsAreEntriesOfTheirOwnAroundThePlainFour)
{
    const std::string plain = storedHex(example());
    // The second byte counts the entries of the record, 04 here. It becomes 05 or 06 below as one
    // or both optional entries are added, so it is cut off and only the entries themselves are
    // reused.
    ASSERT_EQ(plain.substr(0, 4), "6D04");
    const std::string four = plain.substr(4);
    // A key is its length and its text: 0C is 12, the length of customLabels. 6C02 opens a list of
    // two, and each text in it is 73, a length and the bytes, so hike has 04 and Tired 05.
    const std::string labels = "0C" + hexText("customLabels") + "6C02" + "7304" + hexText("hike") + "7305" + hexText("Tired");
    const std::string note = "04" + hexText("note") + "7309" + hexText("after tea");
    // Keys in byte order: customLabels before date, note between labels and spo2.
    const std::size_t spo2At = four.find("04" + hexText("spo2"));
    // Without a match, the substr(spo2At) below would throw instead of failing with a clear
    // message.
    ASSERT_NE(spo2At, std::string::npos);

    TestDefaults defaults;
    HistoryStore history(*defaults);
    // Two equal records are stored on purpose: the edit has to change one of them, not both.
    ASSERT_TRUE(history.append(example()));
    ASSERT_TRUE(history.append(example()));
    ASSERT_EQ(history.annotate(example(), annotation({"hike", "Tired"}, "after tea")), HistoryEdit::Done);
    auto read = storedRecords(*defaults);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(storedHex(read[0]), "6D06" + labels + four.substr(0, spo2At) + note + four.substr(spo2At));
    EXPECT_EQ(storedHex(read[1]), plain) << "the other record stays as it was";
    EXPECT_EQ(read[0].note, "after tea");
    EXPECT_EQ(read[0].customLabels, (std::vector<std::string>{"hike", "Tired"}));
    // Every entry was readable, so the record carries no raw stored value beside its fields.
    EXPECT_FALSE(read[0].storedForm);

    // Each alone, and taking both away again gives back the plain bytes.
    EXPECT_EQ(storedHex(HistoryStore::annotated(read[0], annotation({"hike", "Tired"}, ""))),
              "6D05" + labels + four);
    // The record is looked up as it was read back, with its note and labels. By now example()
    // equals the other record, so passing that would not address the annotated one.
    ASSERT_EQ(history.annotate(read[0], annotation({}, "")), HistoryEdit::Done);
    read = storedRecords(*defaults);
    EXPECT_EQ(storedHex(read[0]), plain);
    EXPECT_EQ(read[0], example());
}

TEST(MeasurementAnnotationBytesTest, RelabellingKeepsTheNoteAndOwnLabels)
{
    TestDefaults defaults;
    HistoryStore history(*defaults);
    ASSERT_TRUE(history.append(example()));
    ASSERT_EQ(history.annotate(example(), annotation({"hike"}, "windy")), HistoryEdit::Done);
    MeasurementLabels flags{};
    flags[2] = true;
    // The record is read again because the note and label just written are part of it now. Only
    // flags are handed over, so the rest has to come from the stored record.
    ASSERT_EQ(history.relabel(storedRecords(*defaults)[0], flags), HistoryEdit::Done);
    const auto read = storedRecords(*defaults);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].hasLabel(2));
    EXPECT_EQ(read[0].note, "windy");
    EXPECT_EQ(read[0].customLabels, std::vector<std::string>{"hike"});
}

// Entries of another kind (a later version's, or damaged) read as none and
// stay as stored when the user edits something else.
TEST(MeasurementAnnotationBytesTest, EntriesOfAnotherKindReadAsNoneAndAreKept)
{
    platform::store::StoreValue stored = MeasurementRecordCodec::encode(example());
    // The plain record has neither key, so emplace really inserts. A number stands where text
    // belongs, and the list below mixes a number in between two texts.
    stored.dictionary()->emplace("note", 3.0);
    stored.dictionary()->emplace("customLabels",
                                 platform::store::StoreValue::List{std::string("hike"), 1.0, std::string("run")});
    // A copy is decoded, because stored is still needed below as the expected value.
    const MeasurementRecord read = MeasurementRecordCodec::decode(platform::store::StoreValue(stored));
    EXPECT_EQ(read.note, "");
    // Unreadable items are skipped one by one: the 1.0 is dropped and the names on both sides of
    // it survive.
    EXPECT_EQ(read.customLabels, (std::vector<std::string>{"hike", "run"}));
    ASSERT_TRUE(read.storedForm);

    MeasurementLabels flags{};
    flags[0] = true;
    const MeasurementRecord relabelled = HistoryStore::relabelled(read, flags);
    // The note reads as empty, yet the edit must not write that emptiness back: the raw 3.0 is
    // carried along in storedForm.
    EXPECT_EQ(*relabelled.storedForm->value().find("note"), platform::store::StoreValue(3.0));
    EXPECT_EQ(*relabelled.storedForm->value().find("customLabels"), *stored.find("customLabels"));

    // A note written replaces the number; the labels it does not touch stay.
    const MeasurementRecord noted = HistoryStore::annotated(read, annotation(read.customLabels, "ok", flags));
    EXPECT_EQ(noted.note, "ok");
    EXPECT_EQ(*noted.storedForm->value().find("customLabels"), *stored.find("customLabels"));
}

// A refused note yields nullopt, while blanks alone yield an accepted empty note. The limit counts
// characters, not bytes: the row with a two-byte letter is one byte longer than kNoteMaxCharacters
// and still passes.
TEST(MeasurementAnnotationCheckTest, NotesAreTrimmedTextOfBoundedLength)
{
    const struct {
        const char* name;
        std::string text;
        std::optional<std::string> stored;
        AnnotationProblem problem;
    } cases[] = {
        {"plain", "after tea", "after tea", {}},
        {"blanks around dropped", "  \n after tea \r\n", "after tea", {}},
        {"line breaks and tabs kept, CR dropped", "line one\r\nline\ttwo", "line one\nline\ttwo", {}},
        {"empty", "   ", "", {}},
        {"two-byte letters counted as one", std::string(kNoteMaxCharacters, 'a').replace(0, 1, "\xC3\xA9"),
         std::string(kNoteMaxCharacters, 'a').replace(0, 1, "\xC3\xA9"), {}},
        {"one character too many", std::string(kNoteMaxCharacters + 1, 'a'), std::nullopt, AnnotationProblem::NoteTooLong},
        {"a bell", "ding\x07", std::nullopt, AnnotationProblem::ControlCharacter},
        {"an escape", "\x1B[31mred", std::nullopt, AnnotationProblem::ControlCharacter},
        {"Latin-1 bytes", "caf\xE9", std::nullopt, AnnotationProblem::NotUtf8},
        {"cut-off sequence", "caf\xC3", std::nullopt, AnnotationProblem::NotUtf8},
        {"overlong slash", "\xC0\xAF", std::nullopt, AnnotationProblem::NotUtf8},
        {"surrogate", "\xED\xA0\x80", std::nullopt, AnnotationProblem::NotUtf8},
    };
    for (const auto& c : cases) {
        // A fresh refusal for each row keeps the problem of an earlier row from satisfying a later
        // one. The problem is compared only for refused rows, so accepted rows leave it as {}.
        AnnotationRefusal refusal{};
        EXPECT_EQ(checkedNote(c.text, refusal), c.stored) << c.name;
        if (!c.stored) {
            EXPECT_EQ(refusal.problem, c.problem) << c.name;
        }
    }
}

TEST(MeasurementAnnotationCheckTest, OwnLabelsAreDistinctNamesThatAreNoFlag)
{
    const std::vector<std::string> tooMany(kCustomLabelMaxCount + 1, "x");
    std::vector<std::string> distinctTooMany;
    // The bound is inclusive, which gives one name more than allowed. They differ, l0, l1 and so
    // on, so the count is the reason for refusal and not a repeat.
    for (std::size_t i = 0; i <= kCustomLabelMaxCount; ++i)
        distinctTooMany.push_back("l" + std::to_string(i));
    const struct {
        const char* name;
        std::vector<std::string> given;
        std::optional<std::vector<std::string>> stored;
        AnnotationProblem problem;
        // The refused label as the user gave it, before trimming: of Hike and "hike " the second
        // is reported, blank included. An empty subject means the row does not check it.
        const char* subject;
    } cases[] = {
        {"trimmed, in the order given", {" hike ", "Tired"}, std::vector<std::string>{"hike", "Tired"}, {}, ""},
        {"none", {}, std::vector<std::string>{}, {}, ""},
        {"a blank name", {"hike", "  "}, std::nullopt, AnnotationProblem::EmptyLabel, "  "},
        {"a line break", {"two\nlines"}, std::nullopt, AnnotationProblem::ControlCharacter, "two\nlines"},
        {"a comma", {"a,b"}, std::nullopt, AnnotationProblem::LabelHasComma, "a,b"},
        {"a flag's name", {"sleep-after"}, std::nullopt, AnnotationProblem::SpecifiedLabel, "sleep-after"},
        {"the filter's 'none'", {"None"}, std::nullopt, AnnotationProblem::SpecifiedLabel, "None"},
        {"twice, case aside", {"Hike", "hike "}, std::nullopt, AnnotationProblem::RepeatedLabel, "hike "},
        {"too long", {std::string(kCustomLabelMaxCharacters + 1, 'a')}, std::nullopt, AnnotationProblem::LabelTooLong,
         ""},
        {"too many", distinctTooMany, std::nullopt, AnnotationProblem::TooManyLabels, ""},
        {"no UTF-8", {"caf\xE9"}, std::nullopt, AnnotationProblem::NotUtf8, "caf\xE9"},
    };
    for (const auto& c : cases) {
        AnnotationRefusal refusal{};
        EXPECT_EQ(checkedCustomLabels(c.given, refusal), c.stored) << c.name;
        if (!c.stored) {
            EXPECT_EQ(refusal.problem, c.problem) << c.name;
            // Tests the first character, so an empty string skips the comparison.
            if (*c.subject) {
                EXPECT_EQ(refusal.subject, c.subject) << c.name;
            }
        }
    }
}

// Pieces are trimmed and blank ones dropped, so ",,hike,,run," gives two names. This is more
// lenient than checkedCustomLabels, which refuses a blank name.
TEST(MeasurementAnnotationCheckTest, TheLabelFieldSplitsAtCommas)
{
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"", {}},
        {"  ", {}},
        {"hike", {"hike"}},
        {" hike , after coffee ", {"hike", "after coffee"}},
        {"hike, ", {"hike"}},
        {",,hike,,run,", {"hike", "run"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLabelList(c.text), c.names) << c.text;
    EXPECT_EQ(joinedLabelList({"hike", "after coffee"}), "hike, after coffee");
    // Joining adds a blank after each comma and splitting trims it off again. The round trip holds
    // only for names without a comma, which is why checkedCustomLabels refuses one.
    EXPECT_EQ(splitLabelList(joinedLabelList({"hike", "after coffee"})), (std::vector<std::string>{"hike", "after coffee"}));
}

} // namespace
} // namespace lumitra::history
