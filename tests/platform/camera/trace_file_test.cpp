/*
 * Checks the readers that turn recorded colour traces into samples, from CSV text, from NumPy .npy
 * bytes and from files on disk. Most inputs are built in memory, the .npy ones by npy(), and go to
 * a parser with a display name and an error string to fill. Good input must give the expected
 * samples, compared by the expectSamples overloads; bad input must give an empty result and
 * exactly the listed message. The last test writes real files and also opens a TraceCaptureDevice,
 * which has to pass on the reader's complaint.
 */
#include "platform/camera/TraceCaptureDevice.h"
#include "platform/media/NpyMatrix.h"
#include "platform/media/TraceFile.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace lumitra::platform::camera {
namespace {

// A .npy file's bytes: version 1 header padded to 64 bytes, then the data.
std::string npy(const std::string& descr, const std::string& shape, const std::vector<double>& values,
                bool fortranOrder = false, int version = 1)
{
    std::string header = "{'descr': '" + descr + "', 'fortran_order': " + (fortranOrder ? "True" : "False") +
                         ", 'shape': " + shape + ", }";
    // What stands before the header text: 6 bytes of magic, 2 of version, then the header length
    // in 2 bytes for version 1 (10 in all) or 4 bytes for version 2 (12 in all).
    const std::size_t prefix = version == 1 ? 10 : 12;
    // The 1 keeps room for the closing newline. With '<f8' and shape (2, 3) the text is 59
    // characters: 10 + 59 + 1 = 70, so 58 spaces are added and the data starts at byte 128.
    while ((prefix + header.size() + 1) % 64 != 0)
        header += ' ';
    header += '\n';
    // The hex escape ends at N, which is no hex digit, so this is one byte followed by five
    // letters.
    std::string bytes = "\x93NUMPY";
    bytes += static_cast<char>(version);
    bytes += '\0';
    const std::size_t length = header.size();
    // The length is little-endian and counts the padding and the newline: 118 for the example
    // above, written as 0x76 0x00.
    bytes += static_cast<char>(length & 0xff);
    bytes += static_cast<char>((length >> 8) & 0xff);
    // Version 2 widens the length to four bytes. These headers stay below 65536 bytes, so the
    // upper two are zero.
    if (version != 1) {
        bytes += '\0';
        bytes += '\0';
    }
    bytes += header;
    for (const double value : values) {
        char raw[8];
        // The data is written as raw 8-byte doubles whatever descr says, in the byte order of the
        // host, which matches '<f8' on a little-endian machine.
        std::memcpy(raw, &value, 8);
        bytes.append(raw, 8);
    }
    return bytes;
}

void expectSamples(const std::optional<std::vector<media::MeanColour>>& samples, const std::vector<media::MeanColour>& expected,
                   const std::string& error)
{
    // A fatal assertion leaves this helper but not the test that called it. It has to come first,
    // because the lines below dereference the optional and index up to the expected size.
    ASSERT_TRUE(samples) << error;
    ASSERT_EQ(samples->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The comparison allows a few units in the last place, and the streamed index tells which
        // sample differs.
        EXPECT_FLOAT_EQ((*samples)[i].red, expected[i].red) << i;
        EXPECT_FLOAT_EQ((*samples)[i].green, expected[i].green) << i;
        EXPECT_FLOAT_EQ((*samples)[i].blue, expected[i].blue) << i;
    }
}

void expectSamples(const std::optional<media::Trace>& trace, const std::vector<media::MeanColour>& expected, const std::string& error)
{
    ASSERT_TRUE(trace) << error;
    // This overload is for traces without a time column; a trace with times would fail here.
    EXPECT_FALSE(trace->hasTimes());
    // Wrapping the samples in an optional selects the other overload instead of calling this one
    // again.
    expectSamples(std::optional(trace->samples), expected, error);
}

TEST(TraceFile, ReadsCsvWithItsHeader)
{
    const std::vector<media::MeanColour> expected = {{250.5f, 30.25f, 12.0f}, {249.0f, 31.0f, 1e-3f}};
    // The same two rows in three spellings: plain; with spaces after commas, CRLF line ends and
    // blank lines at the end; with a UTF-8 byte order mark, a blank line between rows and no final
    // newline.
    for (const std::string text : {
             "R,G,B\n250.5,30.25,12\n249,31,0.001\n",
             "R, G, B\r\n250.5, 30.25, 12\r\n249,31,1e-3\r\n\r\n",
             "\xEF\xBB\xBFR,G,B\n250.5,30.25,12\n\n249,31,0.001",
         }) {
        std::string error;
        expectSamples(media::parseTraceCsv(text, "trace.csv", error), expected, error);
    }
}

TEST(TraceFile, RefusesMalformedCsvNamingFileAndLine)
{
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", "trace.csv: empty file, expected the header \"R,G,B\" or \"time,R,G,B\""},
        {"r,g,b\n1,2,3\n", "trace.csv: expected the header \"R,G,B\" or \"time,R,G,B\" on line 1, found \"r,g,b\""},
        {"1,2,3\n4,5,6\n", "trace.csv: expected the header \"R,G,B\" or \"time,R,G,B\" on line 1, found \"1,2,3\""},
        {"R,G,B,time\n1,2,3,0\n",
         "trace.csv: expected the header \"R,G,B\" or \"time,R,G,B\" on line 1, found \"R,G,B,time\""},
        // the time column
        {"time,R,G,B\n0,1,2,3\n33,4,5\n", "trace.csv: line 3 has 3 values, expected 4 (time,R,G,B)"},
        {"time,R,G,B\n0,1,2,3\n,4,5,6\n", "trace.csv: line 3 has no time"},
        {"time,R,G,B\n0,1,2,3\nsoon,4,5,6\n",
         "trace.csv: line 3 holds something that is not a number: \"soon,4,5,6\""},
        {"time,R,G,B\n0,1,2,3\n33,4,5,6\n33,7,8,9\n",
         "trace.csv: line 4 has the time 33 ms, not after the previous frame's 33 ms (times must increase)"},
        {"time,R,G,B\n0,1,2,3\n40,4,5,6\n39.5,7,8,9\n",
         "trace.csv: line 4 has the time 39.5 ms, not after the previous frame's 40 ms (times must increase)"},
        {"time,R,G,B\n0,1,2,3\n3600000,4,5,6\n",
         "trace.csv: line 3 comes 3600 s after the previous frame; a gap over 10 s is no recording of a pulse"},
        {"R,G,B\n1,2,3\n4,5\n", "trace.csv: line 3 has 2 values, expected 3 (R,G,B)"},
        {"R,G,B\n1,2,3,4\n", "trace.csv: line 2 has 4 values, expected 3 (R,G,B)"},
        // blank lines count, and so does a last line without its newline
        {"R,G,B\n1,2,3\n\n \r\n4,5", "trace.csv: line 5 has 2 values, expected 3 (R,G,B)"},
        {"R,G,B\n1,,3\n", "trace.csv: line 2 holds something that is not a number: \"1,,3\""},
        {"R,G,B\n1,green,3\n", "trace.csv: line 2 holds something that is not a number: \"1,green,3\""},
        {"R,G,B\n1,nan,3\n", "trace.csv: line 2 holds something that is not a number: \"1,nan,3\""},
        {"R,G,B\n1,6e51,3\n", "trace.csv: line 2 holds a value beyond the float range: \"1,6e51,3\""},
        {"R,G,B\n-1e300,2,3\n", "trace.csv: line 2 holds a value beyond the float range: \"-1e300,2,3\""},
    };
    for (const auto& c : cases) {
        // Declared anew for each case, so a message left by the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(media::parseTraceCsv(c.text, "trace.csv", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(TraceFile, ReadsTheTimeColumnFromTheFirstFrame)
{
    std::string error;
    const auto trace = media::parseTraceCsv("time, R, G, B\r\n1000,250.5,0,12\r\n1039,249,0.5,1e-3\r\n1062.5,248,0,3\r\n",
                                     "phone.csv", error);
    ASSERT_TRUE(trace) << error;
    ASSERT_TRUE(trace->hasTimes());
    // Times are counted from the first frame, whatever clock wrote them: 1000, 1039 and 1062.5
    // become 0, 39 and 62.5.
    EXPECT_EQ(trace->timesMs, (std::vector<double>{0.0, 39.0, 62.5}));
    // Passes the samples and not the trace, since the overload for traces insists that there are
    // no times.
    expectSamples(std::optional(trace->samples), {{250.5f, 0, 12}, {249, 0.5f, 1e-3f}, {248, 0, 3}}, error);
}

TEST(TraceFile, ReadsNpyInEitherOrderAndVersion)
{
    const std::vector<media::MeanColour> expected = {{250, 30, 12}, {249, 31, 13}};
    std::string error;
    expectSamples(media::parseTraceNpy(npy("<f8", "(2, 3)", {250, 30, 12, 249, 31, 13}), "s.npy", error), expected, error);
    // In Fortran order the columns follow one another: 250, 249 are the reds, 30, 31 the greens
    // and 12, 13 the blues of the same two rows.
    expectSamples(media::parseTraceNpy(npy("<f8", "(2, 3)", {250, 249, 30, 31, 12, 13}, true), "s.npy", error), expected, error);
    expectSamples(media::parseTraceNpy(npy("<f8", "(2, 3)", {250, 30, 12, 249, 31, 13}, false, 2), "s.npy", error), expected,
                  error);
    // No rows is a valid trace without samples, not an error.
    expectSamples(media::parseTraceNpy(npy("<f8", "(0, 3)", {}), "s.npy", error), {}, error);
}

TEST(TraceFile, RefusesNpyOfTheWrongShapeOrTypeOrLength)
{
    struct Case {
        std::string bytes;
        std::string error;
    };
    // npy() does not check its arguments against each other, so a header can promise what the data
    // lacks. The '<f4' and '<i8' cases carry no data, yet the type must be what is reported.
    // Cutting at 20 bytes leaves the 10-byte prefix and 10 of the 118 header bytes it announces.
    // In the wrapping case, 6148914691236517206 x 3 is 2^64 + 2, which would pass as 2 values.
    const std::vector<Case> cases = {
        {"R,G,B\n", "s.npy: not a NumPy .npy file"},
        {npy("<f4", "(2, 3)", {}), "s.npy: holds <f4 values, expected float64 ('<f8')"},
        {npy("<i8", "(2, 3)", {}), "s.npy: holds <i8 values, expected float64 ('<f8')"},
        {npy("<f8", "(2, 4)", std::vector<double>(8, 1.0)), "s.npy: has the shape (2, 4), expected (N, 3)"},
        {npy("<f8", "(6,)", std::vector<double>(6, 1.0)), "s.npy: has the shape (6,), expected (N, 3)"},
        {npy("<f8", "(2, 3, 1)", std::vector<double>(6, 1.0)), "s.npy: has the shape (2, 3, 1), expected (N, 3)"},
        {npy("<f8", "(3, 3)", std::vector<double>(6, 1.0)), "s.npy: holds 6 values, its header promises 9 (file cut short)"},
        {npy("<f8", "(1, 3)", {1.0, std::numeric_limits<double>::infinity(), 2.0}),
         "s.npy: row 0 holds a value that is not a finite number"},
        {npy("<f8", "(1, 3)", {1, 2, 3}).substr(0, 20), "s.npy: the .npy header is cut short"},
        {npy("<f8", "(1, 3)", {1.0, 1e300, 2.0}), "s.npy: row 0 holds a value beyond the float range"},
        // rows x columns wraps around to a small number in 64 bits
        {npy("<f8", "(6148914691236517206, 3)", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
         "s.npy: holds 10 values, its header promises 6148914691236517206 x 3 (file cut short)"},
        {npy("<f8", "(9223372036854775807, 0)", {}), "s.npy: has the shape (9223372036854775807, 0), expected (N, 3)"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Prints the expected message to identify the case, as the input is binary.
        EXPECT_FALSE(media::parseTraceNpy(c.bytes, "s.npy", error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(NpyMatrix, RefusesShapesWhoseDataCannotBeThere)
{
    struct Case {
        std::string bytes;
        std::string error;
    };
    // Here 4611686018427387904 is 2^62, so four columns wrap to exactly 0 in 64 bits and a plain
    // product would ask for no data. The row count in the last case is itself above 2^64.
    const std::vector<Case> cases = {
        {npy("<f8", "(9223372036854775807, 0)", {}), "m.npy: has the shape (9223372036854775807, 0), a table without columns"},
        {npy("<f8", "(4611686018427387904, 4)", {1, 2}),
         "m.npy: holds 2 values, its header promises 4611686018427387904 x 4 (file cut short)"},
        {npy("<f8", "(99999999999999999999, 2)", {}), "m.npy: has the shape (99999999999999999999, 2), expected a table (rows, columns)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(media::parseNpyMatrix(c.bytes, "m.npy", error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // Zero columns are accepted when there are no rows either, unlike the first case above.
    const auto empty = media::parseNpyMatrix(npy("<f8", "(0, 0)", {}), "m.npy", error);
    ASSERT_TRUE(empty) << error;
    EXPECT_EQ(empty->values.size(), 0u);
}

TEST(TraceFile, ReadsFilesByTheirKindAndNamesMissingOnes)
{
    testing::TemporaryDirectory directory;
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(directory / "trace.csv") << "R,G,B\n1,2,3\n";
    std::ofstream(directory / "signal.npy", std::ios::binary) << npy("<f8", "(1, 3)", {4, 5, 6});
    std::string error;
    expectSamples(media::readTraceFile(directory / "trace.csv", error), {{1, 2, 3}}, error);
    expectSamples(media::readTraceFile(directory / "signal.npy", error), {{4, 5, 6}}, error);
    EXPECT_FALSE(media::readTraceFile(directory / "none.csv", error));
    EXPECT_EQ(error, (directory / "none.csv").string() + ": no such file");
    EXPECT_FALSE(media::readTraceFile(directory.path(), error));
    EXPECT_EQ(error, directory.path().string() + ": not a regular file");

    // The device reports the same problems when it is opened.
    TraceCaptureDevice device(directory / "none.csv");
    EXPECT_FALSE(device.openInput(error));
    EXPECT_EQ(error, (directory / "none.csv").string() + ": no such file");
    // The file is readable here, so the refusal must come from the second argument, 0.0.
    TraceCaptureDevice badRate(directory / "trace.csv", 0.0);
    EXPECT_FALSE(badRate.openInput(error));
}

} // namespace
} // namespace lumitra::platform::camera
