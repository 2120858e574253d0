/*
 * Builds the two kinds of results mail, one with the export lines attached as CSV and one with
 * them in the HTML body. Both are turned into a MIME message and read back through Python, so the
 * checks see what a separate parser makes of the message and not just what the builder meant. The
 * last test looks at the mail body directly, before any message is made. The fixture's records,
 * date format and invitation text are shared by the tests.
 */
#include "history/DeviceDateFormatter.h"
#include "history/MeasurementRecord.h"
#include "history/ResultsMail.h"
#include "platform/mail/MimeMessage.h"
#include "testing/HistoryRecords.h"
#include "testing/LocalTime.h"
#include "testing/MimeParsing.h"

#include <gtest/gtest.h>

namespace lumitra::history {
namespace {

using testing::measurementRecord;
using testing::localInstant;
using testing::parseMimeWithPython;

constexpr const char* kBerlin = "Europe/Berlin";
// The time zone is named here, so the expected times and days do not depend on the machine the
// tests run on.
const platform::foundation::DeviceLocale kUsInBerlin{"en_US", kBerlin};
const std::string kStore = "https://example.org/app?id=1&mt=8";

// The members are built in the order declared, and records holds pointers to the two before it, so
// these live exactly as long as the list. The invitation has an escaped ampersand where kStore has
// a bare one, as HTML asks for within an attribute.
class ResultsMailTest : public ::testing::Test {
protected:
    // The fractions show the rounding: 72.4 is exported as 72 and 97.6 as 98.
    const MeasurementRecord newest = measurementRecord(72.4, 97.6, localInstant(kBerlin, 2024, 3, 20, 9, 5, 7));
    // A heart rate of 0 is exported as 0; the field is not left empty.
    const MeasurementRecord noHeartrate = measurementRecord(0, 96, localInstant(kBerlin, 2024, 3, 19, 23, 59));
    const std::vector<const MeasurementRecord*> records{&newest, &noHeartrate};
    const DeviceDateFormatter exportDates = DeviceDateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", kUsInBerlin);
    const std::string invitation = "The heart rate and saturation data have been measured with the Lumitra app. "
                                   "It can be downloaded from <a href=\"https://example.org/app?id=1&amp;mt=8\">"
                                   "the Lumitra download page</a>.";
};

TEST_F(ResultsMailTest, CsvMailCarriesTheExportLinesAsAnAttachment)
{
    // 23:30 UTC is already the 21st in Berlin: the file is named by the local day.
    const platform::foundation::Instant today = localInstant(kBerlin, 2024, 3, 21, 0, 30);
    const platform::mail::MailMessage mail = ResultsMail::csvMail(records, kStore, exportDates, today, kUsInBerlin);
    const auto parsed = parseMimeWithPython(platform::mail::buildMimeMessage(mail));

    EXPECT_EQ(parsed["subject"], "Lumitra data");
    EXPECT_TRUE(parsed["to"].is_null());
    EXPECT_EQ(parsed["content_type"], "multipart/mixed");
    EXPECT_TRUE(parsed["defects"].empty()) << parsed["defects"];
    ASSERT_EQ(parsed["parts"].size(), 2u);
    EXPECT_EQ(parsed["parts"][0]["content_type"], "text/html");
    EXPECT_EQ(parsed["parts"][0]["text"], invitation);
    EXPECT_EQ(parsed["parts"][1]["content_type"], "text/csv");
    EXPECT_EQ(parsed["parts"][1]["disposition"], "attachment");
    EXPECT_EQ(parsed["parts"][1]["filename"], "lumitra-data-20240321.csv");
    // Exactly the header and one line a record, no line break after the last.
    EXPECT_EQ(parsed["parts"][1]["text"], "Date,Heart Rate,Saturation\n"
                                          "2024-03-20 09:05:07,72,98\n"
                                          "2024-03-19 23:59:00,0,96");
}

TEST_F(ResultsMailTest, TextMailHasTheLinesAsASecondParagraph)
{
    const platform::mail::MailMessage mail = ResultsMail::textMail(records, kStore, exportDates);
    const auto parsed = parseMimeWithPython(platform::mail::buildMimeMessage(mail));

    EXPECT_EQ(parsed["subject"], "Lumitra data");
    EXPECT_EQ(parsed["content_type"], "text/html");
    ASSERT_EQ(parsed["parts"].size(), 1u);
    std::string body = parsed["parts"][0]["text"];
    if (body.ends_with("\r\n"))
        body.resize(body.size() - 2); // the message's own line end
    // The whole body is compared, so the lines have to be joined by HTML breaks with none after
    // the last.
    EXPECT_EQ(body, "<p>" + invitation + "</p><p>Date,Heart Rate,Saturation<br>"
                                          "2024-03-20 09:05:07,72,98<br>2024-03-19 23:59:00,0,96</p>");
}

TEST_F(ResultsMailTest, AStoreAddressCannotBreakOutOfTheLink)
{
    // A bare double quote in the address would end the href attribute, and the bracket after it
    // the tag, so the rest would become part of the page. Looking for the escaped form as well
    // shows that the address was not simply left out.
    const platform::mail::MailMessage mail =
        ResultsMail::textMail({}, "https://x.example/\"><script>alert(1)</script>", exportDates);
    EXPECT_EQ(mail.body.find("<script>"), std::string::npos);
    EXPECT_NE(mail.body.find("&quot;&gt;&lt;script&gt;"), std::string::npos);
}

} // namespace
} // namespace lumitra::history
