/*
 * Builds small folder trees of recordings and checks what findRecordings makes of them: which
 * recordings it returns, in what order, with which reference readings, and which problems it
 * reports. The fixture lays out a usable tree, and single tests add links, videos or broken files
 * to it before searching. Results are mostly compared as lists of names, so a change of order
 * fails as well as a lost or doubled recording. Problems are matched by a part of their text,
 * because the paths in them depend on the temporary folder.
 */
#include "evaluation/RecordingFinder.h"
#include "testing/EvaluationFixtures.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace lumitra::evaluation {
namespace {

using testing::TemporaryDirectory;

// Keeps the order of the search, which the tests compare too.
std::vector<std::string> names(const FoundRecordings& found)
{
    std::vector<std::string> result;
    for (const auto& recording : found.recordings)
        result.push_back(recording.name);
    return result;
}

bool mentions(const FoundRecordings& found, const std::string& text)
{
    return std::any_of(found.problems.begin(), found.problems.end(),
                       [&](const std::string& problem) { return problem.find(text) != std::string::npos; });
}

// One folder with every layout: MTHS pairs, the UW layout and own recordings.
class RecordingFinderTest : public ::testing::Test {
protected:
    // Runs anew for each test, so a test may add to the tree without touching the others. The
    // numbers 3 and 11 are chosen because they sort differently as numbers and as text.
    void SetUp() override
    {
        testing::writeMthsPair(folder.path() / "mths", 3, 70, 97, 4);
        testing::writeMthsPair(folder.path() / "mths", 11, 80, 98, 4);
        const auto trace = testing::pulseTrace(60, 4);
        testing::writeTraceCsv(folder.path() / "uw" / "ppg" / "100004.csv", trace);
        // Two devices with differing values, so a test can tell which column was read, and a last
        // row without readings.
        testing::writeFile(folder.path() / "uw" / "gt" / "100004.csv",
                           ",SpO2 1,SpO2 2,Pulse 1,Pulse 2\n 13:11:55,96,98,45,47\n 13:11:56,96,97,45,46\n"
                           "Collection Halted,,,,\n");
        testing::writeTraceCsv(folder.path() / "uw" / "ppg" / "100001.csv", trace);
        // Starts with a UTF-8 byte order mark, which must not spoil the header, and has columns
        // for the second device only.
        testing::writeFile(folder.path() / "uw" / "gt" / "100001.csv",
                           "\xEF\xBB\xBFTime,SpO2 2,Pulse 2\n 09:25:01,99,58\n");
        // Lies among the reference files but describes none of the recordings; a folder search has
        // to pass over it without a problem.
        testing::writeFile(folder.path() / "uw" / "gt" / "metadata.csv", "\xEF\xBB\xBFLabel,Description\n");
        testing::writeTraceCsv(folder.path() / "mine" / "run.csv", trace);
        testing::writeFile(folder.path() / "mine" / "run.reference.csv", "Pulse\n61\n62\n");
        testing::writeTraceCsv(folder.path() / "mine" / "unrelated.csv", trace); // no reference: not a recording
    }

    TemporaryDirectory folder;
};

TEST_F(RecordingFinderTest, FindsEveryLayoutInAFolderTree)
{
    const auto found = findRecordings({folder.path()});
    // The message is evaluated only when the check fails, and then there is a first problem to
    // show.
    EXPECT_TRUE(found.problems.empty()) << found.problems.front();
    // Folders come in name order (mine, mths, uw), and signals by number: as text, signal_11 would
    // come before signal_3.
    EXPECT_EQ(names(found), (std::vector<std::string>{"run.csv", "signal_3.npy", "signal_11.npy", "100001.csv", "100004.csv"}));

    const auto& mths = found.recordings[2];
    EXPECT_EQ(mths.layout, RecordingLayout::Mths);
    EXPECT_EQ(mths.sampleRate, 30.0);
    // 4 seconds at 30 samples a second give 120, while the reference has one reading per second
    // and so 4.
    EXPECT_EQ(mths.samples->size(), 120u);
    EXPECT_DOUBLE_EQ(mths.lengthSeconds(), 4.0);
    EXPECT_EQ(mths.reference.heartrate, (std::vector<double>(4, 80.0)));
    EXPECT_EQ(mths.reference.spo2, (std::vector<double>(4, 98.0)));

    const auto& uw = found.recordings[4];
    EXPECT_EQ(uw.layout, RecordingLayout::UwOximetry);
    ASSERT_EQ(uw.reference.heartrate.size(), 3u); // the halted row is no reading
    // By default the second device's columns are read: the second row has 45 and 46 for the pulse,
    // and the first has 96 and 98 for SpO2.
    EXPECT_EQ(uw.reference.heartrate[1], 46.0);
    EXPECT_EQ(uw.reference.spo2[0], 98.0);
    // The halted row keeps its place as NaN, so the rows stay in step with the seconds.
    EXPECT_TRUE(std::isnan(uw.reference.spo2[2]));

    const auto& own = found.recordings[0];
    EXPECT_EQ(own.layout, RecordingLayout::Own);
    EXPECT_EQ(own.reference.heartrate, (std::vector<double>{61, 62}));
    EXPECT_FALSE(own.reference.hasSpo2());
}

TEST_F(RecordingFinderTest, TakesSingleFilesOfEachLayoutAndEachRecordingOnce)
{
    const auto& root = folder.path();
    // Either half of a pair leads to the same recording: the label or the signal, the reference or
    // the trace. The folder named last adds only signal_11, as signal_3 is already taken. The
    // result follows the order of the arguments, not the names.
    const auto found = findRecordings({root / "mths" / "label_3.npy", root / "mths" / "signal_3.npy",
                                       root / "uw" / "gt" / "100001.csv", root / "uw" / "ppg" / "100001.csv",
                                       root / "mine" / "run.reference.csv", root / "mths"});
    EXPECT_TRUE(found.problems.empty()) << found.problems.front();
    EXPECT_EQ(names(found), (std::vector<std::string>{"signal_3.npy", "100001.csv", "run.csv", "signal_11.npy"}));
}

// Links back up made the walk recurse exponentially: each folder is entered
// once, by device and inode, whatever the number of ways into it.
TEST_F(RecordingFinderTest, LinksBackUpTheTreeAreWalkedOnce)
{
    const auto& root = folder.path();
    // Taken before the links exist, as the list that the search must still give afterwards.
    const auto before = names(findRecordings({root}));
    // A relative target is resolved from the folder holding the link, so the three links lead back
    // to the root.
    std::filesystem::create_directory_symlink("..", root / "mine" / "back");
    std::filesystem::create_directory_symlink("..", root / "mine" / "again");
    std::filesystem::create_directory_symlink("../..", root / "uw" / "ppg" / "top");
    const auto found = findRecordings({root});
    EXPECT_EQ(names(found), before);
}

TEST_F(RecordingFinderTest, OtherReferenceColumnsComeFromTheOption)
{
    RecordingFinderOptions options;
    options.referenceColumns = ReferenceColumns{"SpO2 1", "Pulse 1"};
    const auto found = findRecordings({folder.path() / "uw" / "ppg" / "100004.csv"}, options);
    ASSERT_EQ(found.recordings.size(), 1u);
    // The first row again, now from the first device: 45 and 96 instead of 47 and 98.
    EXPECT_EQ(found.recordings[0].reference.heartrate[0], 45.0);
    EXPECT_EQ(found.recordings[0].reference.spo2[0], 96.0);

    // 100001 has no "SpO2 1": named as a problem, the rest still found.
    const auto partly = findRecordings({folder.path() / "uw"}, options);
    // Choosing columns applies to the whole search, and a file lacking them costs only its own
    // recording.
    EXPECT_EQ(names(partly), (std::vector<std::string>{"100004.csv"}));
    EXPECT_TRUE(mentions(partly, "100001.csv: has no column \"SpO2 1\" and \"Pulse 1\""));
}

// A program without a video decoder learns of a video before any trace is
// read, and hands the search over.
TEST_F(RecordingFinderTest, AVideoStopsTheSearchOnlyWhenAsked)
{
    // The text is no video at all, yet the file is still found as one below: the finder does not
    // look for frames in it.
    testing::writeFile(folder.path() / "mine" / "clip.mp4", "not decoded by the finder");
    testing::writeFile(folder.path() / "mine" / "clip.reference.csv", "Pulse\n70\n");
    RecordingFinderOptions stop;
    stop.stopAtVideo = true;

    // No video lies under this folder, so the option changes nothing here.
    const auto traces = findRecordings({folder.path() / "mths"}, stop);
    EXPECT_FALSE(traces.stoppedAtVideo);
    EXPECT_EQ(names(traces), (std::vector<std::string>{"signal_3.npy", "signal_11.npy"}));

    // The missing path comes first and would be a problem by itself; stopping leaves out the
    // problems as well as the recordings.
    const auto stopped = findRecordings({folder.path() / "missing", folder.path()}, stop);
    EXPECT_TRUE(stopped.stoppedAtVideo);
    EXPECT_TRUE(stopped.recordings.empty());
    EXPECT_TRUE(stopped.problems.empty()); // the program the search goes to says them

    const auto all = findRecordings({folder.path()});
    EXPECT_FALSE(all.stoppedAtVideo);
    // The five recordings of the fixture and the clip, which comes first because mine/clip sorts
    // before mine/run.
    ASSERT_EQ(all.recordings.size(), 6u);
    EXPECT_TRUE(all.recordings[0].isVideo);
}

// Each broken pair has one fault and is otherwise usable, so the expected text can come from that
// fault alone.
TEST_F(RecordingFinderTest, NamesEveryPathOrFileThatCannotBeUsed)
{
    const auto& root = folder.path();
    testing::writeFile(root / "broken" / "signal_5.npy", "not a numpy file");
    // A well-formed label, so that the signal is what gets named.
    testing::writeFile(root / "broken" / "label_5.npy", testing::npyBytes("(2, 2)", {70, 97, 70, 97}));
    testing::writeTraceNpy(root / "broken" / "signal_7.npy", testing::pulseTrace(60, 1));
    testing::writeTraceNpy(root / "broken" / "signal_9.npy", testing::pulseTrace(60, 1));
    // The shape gives two rows of one column, where a label needs two columns.
    testing::writeFile(root / "broken" / "label_9.npy", testing::npyBytes("(2, 1)", {70, 70}));
    testing::writeFile(root / "broken" / "empty.csv", "R,G,B\n");
    testing::writeFile(root / "broken" / "empty.reference.csv", "Pulse\n72\n");
    testing::writeFile(root / "broken" / "silent.csv", "R,G,B\n1,2,3\n");
    // Neither an empty cell nor a zero counts as a reading, so this reference has rows but nothing
    // to compare with.
    testing::writeFile(root / "broken" / "silent.reference.csv", "Pulse,SpO2\n,\n0,0\n");
    testing::writeFile(root / "notes.txt", "hello");
    std::filesystem::create_directories(root / "empty");

    struct Case {
        std::filesystem::path path;
        std::string problem;
    } cases[] = {
        {root / "missing", "missing: no such file or folder"},
        {root / "empty", "empty: no recordings found"},
        {root / "notes.txt", "notes.txt: not a recording"},
        {root / "mine" / "unrelated.csv", "unrelated.csv: no ground truth unrelated.reference.csv beside it"},
        {root / "broken" / "signal_5.npy", "signal_5.npy: not a NumPy .npy file"},
        {root / "broken" / "signal_7.npy", "signal_7.npy: no label_7.npy beside it"},
        {root / "broken" / "signal_9.npy", "label_9.npy: has 1 columns, expected 2"},
        {root / "broken" / "empty.csv", "empty.csv: holds no frames"},
        {root / "broken" / "silent.csv", "silent.reference.csv: holds no reference reading"},
        {root / "uw" / "gt" / "metadata.csv", "metadata.csv: the UW layout's metadata"},
        {root / "uw" / "ppg" / "100009.csv", "100009.csv: no such file"},
    };
    // Each path is searched alone. A file named directly has to be explained even where a folder
    // search passes over it in silence, as with unrelated.csv and metadata.csv.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const auto found = findRecordings({c.path});
        EXPECT_TRUE(found.recordings.empty());
        EXPECT_TRUE(mentions(found, c.problem)) << (found.problems.empty() ? "no problem" : found.problems.front());
    }

    // In a folder the usable recordings are still found.
    const auto mixed = findRecordings({root / "broken", root / "mths"});
    EXPECT_EQ(names(mixed), (std::vector<std::string>{"signal_3.npy", "signal_11.npy"}));
    EXPECT_TRUE(mentions(mixed, "signal_5.npy: not a NumPy .npy file"));

    // Read several at once, everything is found and said in the same order.
    testing::writeFile(root / "uw" / "gt" / "100002.csv", "Time,SpO2 1\n 09:25:01,99\n");
    testing::writeTraceCsv(root / "uw" / "ppg" / "100002.csv", testing::pulseTrace(60, 4));
    // Usable and failing paths alternate, so a mix-up between readers would show in the names or
    // in the problems.
    const std::vector<std::filesystem::path> everything{root / "missing", root / "broken", root / "uw", root / "mths",
                                                        root / "empty", root / "mine"};
    const auto alone = findRecordings(everything);
    RecordingFinderOptions together;
    together.readers = 4;
    // Repeated because the timing of the readers varies, and a wrong order may not show in a
    // single round.
    for (int round = 0; round < 5; ++round) {
        const auto parallel = findRecordings(everything, together);
        EXPECT_EQ(names(parallel), names(alone));
        EXPECT_EQ(parallel.problems, alone.problems);
    }
    // Two from uw, two from mths and one from mine. This keeps the comparisons above from passing
    // on empty lists.
    EXPECT_EQ(names(alone).size(), 5u);
    EXPECT_TRUE(mentions(alone, "100002.csv: has no column"));
}

} // namespace
} // namespace lumitra::evaluation
