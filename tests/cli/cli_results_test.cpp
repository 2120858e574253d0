/*
 * Runs the command-line program on a store of known measurements and checks what it exports,
 * lists, labels, notes and draws. The fixture fills the store in this process, each command then
 * runs as a process of its own on the same folder, and the tests look at its output, its files or
 * the store again. After commands have run, the store is restarted before it is read here. Records
 * are stored oldest first while the commands count positions from the newest, so with four records
 * position p is index 4 - p.
 */
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "testing/HistoryRecords.h"
#include "testing/LocalTime.h"
#include "testing/MimeParsing.h"
#include "testing/ProcessRunner.h"
#include "testing/TestDefaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace lumitra::cli {
namespace {

using testing::measurementRecord;
using testing::storedRecords;
using testing::localInstant;

class CliResultsTest : public ::testing::Test {
protected:
    CliResultsTest()
    {
        // Oldest first: positions 4 (61 bpm) to 1 (64 bpm).
        std::vector<history::MeasurementRecord> records;
        // Index i gives 61 + i bpm on March 17 + i, with saturation 95, 96, 0 and 98. The 0 at
        // index 2 stands for a missing value: the list shows it as '--', the export as 0.
        for (int i = 0; i < 4; ++i)
            records.push_back(measurementRecord(61 + i, i == 2 ? 0 : 95 + i, localInstant("UTC", 2024, 3, 17 + i, 8, 30)));
        records[2].grade = history::ResultGrade::Fair; // position 2; the others were stored before results were graded
        history::HistoryStore(*stored).replaceAll(records);
    }

    // The folder goes in last, so in the cases that end in '--eml' or '--own' the option is
    // followed by --data-dir, and the tests still expect it to be reported as lacking its value.
    testing::ProcessResult run(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), LUMITRA_CLI_BINARY);
        arguments.insert(arguments.end(), {"--data-dir", stored.data().path().string()});
        return testing::runProcess(arguments);
    }
    std::string file(const char* name) const { return (stored.data().path() / name).string(); }

    testing::TestDefaults stored;
};

TEST_F(CliResultsTest, ExportsTheMailOfTheChosenPositions)
{
    struct Case {
        std::vector<std::string> options;
        const char* csv; // nullptr: a text mail
        const char* bodyLines;
    };
    // Rows come out newest first whatever the order of the request, so '3-4,2' gives the rows of
    // 2, 3 and 4. The first case names no format and gets the CSV attachment.
    for (const auto& c : {
             Case{{"--positions", "1,3"}, "Date,Heart Rate,Saturation\n2024-03-20 08:30:00,64,98\n"
                                          "2024-03-18 08:30:00,62,96", nullptr},
             Case{{"--positions", "3-4,2", "--format", "csv"},
                  "Date,Heart Rate,Saturation\n2024-03-19 08:30:00,63,0\n2024-03-18 08:30:00,62,96\n"
                  "2024-03-17 08:30:00,61,95", nullptr},
             Case{{"--format", "text", "--positions", "2"}, nullptr,
                  "<p>Date,Heart Rate,Saturation<br>2024-03-19 08:30:00,63,0</p>"},
         }) {
        // The export lines are in the user's time zone; each case replaces
        // the file of the one before.
        std::vector<std::string> arguments{"env", "TZ=UTC", LUMITRA_CLI_BINARY, "history", "export", "--eml",
                                           file("out.eml"), "--force", "--data-dir", stored.data().path().string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto result = testing::runProcess(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        // The mail is read back by Python's parser, so it is checked by an implementation other
        // than the one that wrote it. An empty list of defects means that parser found nothing
        // malformed.
        const auto parsed = testing::parseMimeFileWithPython(file("out.eml"));
        EXPECT_EQ(parsed["subject"], "Lumitra data");
        EXPECT_TRUE(parsed["defects"].empty());
        if (c.csv) {
            ASSERT_EQ(parsed["parts"].size(), 2u);
            EXPECT_EQ(parsed["parts"][1]["content_type"], "text/csv");
            EXPECT_TRUE(parsed["parts"][1]["filename"].get<std::string>().starts_with("lumitra-data-"));
            EXPECT_EQ(parsed["parts"][1]["text"], c.csv);
        } else {
            ASSERT_EQ(parsed["parts"].size(), 1u);
            EXPECT_NE(parsed["parts"][0]["text"].get<std::string>().find(c.bodyLines), std::string::npos)
                << parsed["parts"][0]["text"];
        }
    }
}

TEST_F(CliResultsTest, BadExportRequestsAreRefusedAndLeaveTheStore)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    // Exit code 2 is a request that is wrong in itself, 1 a failure while carrying it out. With
    // four records, '0' and '2-9' are out of range, while '1,,2' and the backward range '3-1' are
    // not positions at all.
    for (const auto& c : {
             Case{{"history", "export", "--eml", file("a.eml"), "--positions", "0"}, 2, "no record at position '0'"},
             Case{{"history", "export", "--eml", file("a.eml"), "--positions", "2-9"}, 2, "no record at position '2-9'"},
             Case{{"history", "export", "--eml", file("a.eml"), "--positions", "1,,2"}, 2, "is not a position"},
             Case{{"history", "export", "--eml", file("a.eml"), "--positions", "3-1"}, 2, "is not a position"},
             Case{{"history", "export", "--eml", file("a.eml"), "--format", "pdf"}, 2, "--format takes text or csv"},
             Case{{"history", "export", "--eml"}, 2, "--eml needs a FILE"},
             Case{{"history", "export", "--eml", file("missing/folder/a.eml")}, 1, "cannot write"},
         }) {
        const auto result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << ::testing::PrintToString(c.arguments);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    }
    EXPECT_FALSE(std::filesystem::exists(file("a.eml")));
    stored.restart();
    EXPECT_EQ(storedRecords(*stored).size(), 4u);
}

TEST_F(CliResultsTest, TheListedJsonIsNewestFirstAndLaidOutAsOneDocument)
{
    ASSERT_EQ(run({"history", "label", "2", "resting", "Sleep (After)"}).exitCode, 0);
    // No record carries 'active', so that case covers the empty list, which has to come out as the
    // two brackets and a line end.
    for (const auto& options : std::vector<std::vector<std::string>>{
             {}, {"--label", "resting"}, {"--label", "active"}, {"--days", "0"}}) {
        std::vector<std::string> arguments{"history", "list", "--json"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const auto listed = run(arguments);
        ASSERT_EQ(listed.exitCode, 0) << listed.errors;
        // Written record by record, yet byte for byte what a whole dump gives.
        const auto parsed = nlohmann::ordered_json::parse(listed.output);
        // ordered_json keeps the keys in the order they were read; the plain json type would sort
        // them, and the two texts could differ.
        EXPECT_EQ(listed.output, parsed.dump(2) + "\n");
        if (options.empty()) {
            ASSERT_EQ(parsed.size(), 4u);
            EXPECT_EQ(parsed[0]["hr"], 64.0);
            EXPECT_EQ(parsed[3]["position"], 4);
            EXPECT_EQ(parsed[1]["labels"], nlohmann::ordered_json({"Resting", "Sleep (After)"}));
            EXPECT_EQ(parsed[1]["grade"], "fair");
            // A grade that is missing is listed as null, unlike a note or own labels, which are
            // left out altogether.
            EXPECT_TRUE(parsed[0]["grade"].is_null());
        }
    }
    const auto text = run({"history", "list"});
    EXPECT_LT(text.output.find("   1  "), text.output.find("   4  "));
    // The grade stands between the values and the labels.
    EXPECT_NE(text.output.find("--  fair  Resting, Sleep (After)\n"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("64 bpm   98%  \n"), std::string::npos) << text.output;
}

TEST_F(CliResultsTest, ANoteAndOwnLabelsAreSetShownAndCleared)
{
    const std::string note = "after \"tea\" \xE2\x98\x95\nsecond line";
    ASSERT_EQ(run({"history", "note", "2", note}).exitCode, 0);
    // Both spellings are used, '--own NAME' and '--own=NAME', and the blanks around 'hike' are
    // expected to be trimmed.
    const auto labelled = run({"history", "label", "2", "resting", "--own", " hike ", "--own=after coffee"});
    ASSERT_EQ(labelled.exitCode, 0) << labelled.errors;
    // The row shows the first line of the note only; the ellipsis stands for the rest.
    EXPECT_NE(labelled.output.find("Resting, hike, after coffee  \"after \"tea\" \xE2\x98\x95\xE2\x80\xA6\""),
              std::string::npos)
        << labelled.output;
    stored.restart();
    auto records = storedRecords(*stored);
    ASSERT_EQ(records.size(), 4u);
    // Position 2 of four is index 4 - 2 = 2, so index and position agree here by chance.
    EXPECT_EQ(records[2].note, note);
    EXPECT_EQ(records[2].customLabels, (std::vector<std::string>{"hike", "after coffee"}));
    EXPECT_EQ(records[2].grade, history::ResultGrade::Fair) << "the rest of the record stays";

    const auto listed = run({"history", "list", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    const auto parsed = nlohmann::ordered_json::parse(listed.output);
    EXPECT_EQ(listed.output, parsed.dump(2) + "\n");
    EXPECT_EQ(parsed[1]["note"], note);
    EXPECT_EQ(parsed[1]["customLabels"], nlohmann::ordered_json({"hike", "after coffee"}));
    EXPECT_FALSE(parsed[0].contains("note")) << "a record without one lists as before";
    EXPECT_FALSE(parsed[0].contains("customLabels"));
    const auto shownJson = nlohmann::ordered_json::parse(run({"history", "show", "2", "--json"}).output);
    EXPECT_EQ(shownJson["note"], note);
    EXPECT_EQ(shownJson["customLabels"], nlohmann::ordered_json({"hike", "after coffee"}));
    const auto shown = run({"history", "show", "2"}).output;
    EXPECT_NE(shown.find("  Labels      Resting, hike, after coffee\n"
                         "  Note        after \"tea\" \xE2\x98\x95\n"
                         "              second line\n"),
              std::string::npos)
        << shown;

    // 'label' sets the whole set; 'note' without text removes the note.
    ASSERT_EQ(run({"history", "label", "2", "active"}).exitCode, 0);
    ASSERT_EQ(run({"history", "note", "2"}).exitCode, 0);
    stored.restart();
    records = storedRecords(*stored);
    // Labelling with 'active' alone drops the own labels as well as 'resting'.
    EXPECT_TRUE(records[2].customLabels.empty());
    EXPECT_EQ(records[2].note, "");
    EXPECT_TRUE(records[2].hasLabel(1));
    EXPECT_FALSE(records[2].hasLabel(0));
}

TEST_F(CliResultsTest, NotesAndOwnLabelsThatCannotBeStoredAreRefusedAndChangeNothing)
{
    // Gives the record a note to lose: a refused command that had already cleared or replaced it
    // would show in the comparison at the end.
    ASSERT_EQ(run({"history", "note", "1", "kept"}).exitCode, 0);
    stored.restart();
    const auto before = storedRecords(*stored);
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The note of 2001 characters is one past the limit. The byte E9 opens a UTF-8 sequence that
    // is not continued, so the text is not valid. 'hike' and 'HIKE' count as the same name, and an
    // own label may not repeat a built-in one.
    for (const auto& c : {
             Case{{"history", "note", "1", "caf\xE9"}, "the note is not UTF-8 text"},
             Case{{"history", "note", "1", "ding\x07"}, "control character"},
             Case{{"history", "note", "1", std::string(2001, 'a')}, "longer than 2000 characters"},
             Case{{"history", "note", "1", "two", "words"}, "put it in quotes"},
             Case{{"history", "note", "9", "text"}, "no record at position '9'"},
             Case{{"history", "note"}, "note needs a POSITION"},
             Case{{"history", "label", "1", "--own", "Sleep (After)"}, "'Sleep (After)' is one of the labels"},
             Case{{"history", "label", "1", "--own", "hike", "--own", "HIKE"}, "'HIKE' is given twice"},
             Case{{"history", "label", "1", "--own", "a,b"}, "holds a comma"},
             Case{{"history", "label", "1", "--own", ""}, "an own label is empty"},
             Case{{"history", "label", "1", "--own"}, "--own needs a NAME"},
             Case{{"history", "label", "1", "hike"}, "unknown label 'hike' (a label of your own is given with --own)"},
         }) {
        const auto result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(c.arguments);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    }
    stored.restart();
    EXPECT_EQ(storedRecords(*stored), before);
}

TEST_F(CliResultsTest, ARecentPeriodKeepsEveryRecordsPositionInTheWholeHistory)
{
    // Stored oldest first, except one old record added last (an import or a clock set back).
    const platform::foundation::Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    const auto daysAgo = [&](int days) { return now - std::chrono::hours(24 * days); };
    std::vector<history::MeasurementRecord> records;
    // The remainder gives each record its own heart rate: 400 days gives 100 - 12 = 88, 200 gives
    // 94 and 60 gives 40.
    for (int days : {400, 60, 3, 1, 200})
        records.push_back(measurementRecord(100 - days % 97, 97, daysAgo(days)));
    history::HistoryStore(*stored).replaceAll(records);
    // Newest first: 1 is 200 days old, 2 one day, 3 three days, 4 sixty, 5 four hundred.
    const auto listed = nlohmann::json::parse(run({"history", "list", "--days", "7", "--json"}).output);
    // Position 1 holds a record 200 days old, so the listing may not stop at the first one outside
    // the period: it has to pass over it and still find 2 and 3, numbered as in the whole history.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["position"], 2);
    EXPECT_EQ(listed[1]["position"], 3);
    const auto text = run({"history", "list", "--days", "100"}).output;
    EXPECT_NE(text.find("   2  "), std::string::npos);
    EXPECT_NE(text.find("   4  "), std::string::npos);
    EXPECT_EQ(text.find("   5  "), std::string::npos) << text;
}

TEST_F(CliResultsTest, ChartPictureIsAPhoneSizedPng)
{
    const auto result = run({"chart", "--period", "all", "--label", "none", "--png", file("charts.png")});
    if (result.errors.find("has no Qt") != std::string::npos)
        GTEST_SKIP() << "built without Qt";
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    std::ifstream png(file("charts.png"), std::ios::binary);
    // A PNG starts with 8 bytes of signature, then the first chunk with 4 bytes of length and 4 of
    // type. Width and height follow at 16 and 20, so 24 bytes are enough.
    std::string head(24, '\0');
    png.read(head.data(), 24);
    ASSERT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Joins four bytes, highest first. The casts matter where char is signed: 667 is 0x029B, and
    // its last byte 0x9B would turn negative and spoil the result.
    const auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    EXPECT_EQ(be32(16), 375u);
    EXPECT_EQ(be32(20), 667u);

    // A folder that does not exist is a failure to write, hence exit code 1, and the message
    // carries the system's own reason.
    const auto unwritable = run({"chart", "--png", file("missing/folder/charts.png")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.errors.find("cannot write " + file("missing/folder/charts.png") + ": No such file or directory"),
              std::string::npos)
        << unwritable.errors;
}

} // namespace
} // namespace lumitra::cli
