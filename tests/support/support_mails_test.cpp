/*
 * Checks the text support mails carry and the values they are built from: device names, store
 * links and build numbers. Two fixtures supply fixed settings and facts, so expected texts can be
 * written out in full. The mails are also read back through Python's mail parser, which tests the
 * encoded message and not just the strings put into it. Link tests compare the raw addresses that
 * the invitation then embeds in HTML.
 */
#include "support/ApplicationInfo.h"
#include "support/ApplicationSettings.h"
#include "support/DeviceModelName.h"
#include "support/StoreAddresses.h"
#include "support/SupportMails.h"
#include "testing/PythonMimeParser.h"

#include <gtest/gtest.h>

namespace lumitra::support {
namespace {

using testing::firstPartText;
using testing::parseMailWithPython;

// Both page addresses carry a path, and one a query, that must not appear in the finished links.
// The review address also has a port, which must survive.
ApplicationSettings settingsFixture()
{
    ApplicationSettings settings;
    settings.supportAddress = "help@example.org";
    settings.storeIdentifier = "1234567";
    settings.storePageAddress = "https://store.example.org/download?ref=app";
    settings.reviewPageAddress = "https://reviews.example.org:8443/anything";
    return settings;
}

FeedbackFacts factsFixture()
{
    // The values are positional: application name, version, build, system, model. The model is
    // already a display name, not a machine identifier such as iPhone9,3.
    return FeedbackFacts{"Lumitra", "2.1", "20100", "Debian GNU/Linux 12 (bookworm)", "iPhone 7"};
}

TEST(DeviceModelNameTest, TableAndEverythingElse)
{
    // The last rows pin the fallback: an identifier outside the table, an empty one and one in the
    // wrong case all give "Simulator", so matching is case-sensitive.
    const struct {
        const char* identifier;
        const char* name;
    } cases[] = {
        {"iPhone3,3", "iPhone 4"},       {"iPhone5,4", "iPhone 5C"},      {"iPhone7,2", "iPhone 6"},
        {"iPhone7,1", "iPhone 6 Plus"},  {"iPhone8,2", "iPhone 6S Plus"}, {"iPhone9,3", "iPhone 7"},
        {"iPhone9,4", "iPhone 7 Plus"},  {"iPad2,5", "iPad Mini"},        {"iPad6,8", "iPad Pro"},
        {"iPod7,1", "iPod Touch 6th Gen"}, {"i386", "Simulator"},        {"x86_64", "Simulator"},
        {"iPhone10,1", "Simulator"},     {"", "Simulator"},               {"iphone9,1", "Simulator"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modelNameForMachineIdentifier(c.identifier), c.name) << c.identifier;
}

TEST(FeedbackMailTest, BodyLeavesRoomAboveTheFactsAndEndsWithTheModel)
{
    const std::string body = feedbackBody(factsFixture());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The three line breaks are the room for the user's text.
    EXPECT_EQ(body.rfind("\n\n\n## Please type your feedback above this line ##\n", 0), 0u) << body;
    EXPECT_EQ(body, "\n\n\n## Please type your feedback above this line ##\n\n"
                    "You will receive an email from us to confirm that we have received your feedback\n\n"
                    "App: Lumitra 2.1 (20100)\nSystem Version: Debian GNU/Linux 12 (bookworm)\nModel: iPhone 7");
    EXPECT_NE(body.back(), '\n');
}

TEST(FeedbackMailTest, ParsedByPythonAsPlainTextToSupport)
{
    const platform::mail::MailMessage mail = feedbackMail(factsFixture(), settingsFixture());
    const auto parsed = parseMailWithPython(mail);
    EXPECT_EQ(parsed["subject"], "Lumitra Support");
    EXPECT_EQ(parsed["to"], "help@example.org");
    EXPECT_TRUE(parsed["defects"].empty()) << parsed["defects"];
    // The part count must hold before parts[0] is read.
    ASSERT_EQ(parsed["parts"].size(), 1u);
    EXPECT_EQ(parsed["parts"][0]["content_type"], "text/plain");
    // The decoded text must equal the body exactly, so the transfer encoding may not alter line
    // breaks or add a final one.
    EXPECT_EQ(firstPartText(parsed), feedbackBody(factsFixture()));
}

TEST(InvitationMailTest, HtmlWithTheStoreLinkParsedByPython)
{
    const platform::mail::MailMessage mail = invitationMail(settingsFixture());
    // With no recipients the message must have no To header at all, which the parser reports as
    // null.
    EXPECT_TRUE(mail.toRecipients.empty());
    const auto parsed = parseMailWithPython(mail);
    EXPECT_EQ(parsed["subject"], "Check out Kestrel Lumitra app");
    EXPECT_TRUE(parsed["to"].is_null());
    ASSERT_EQ(parsed["parts"].size(), 1u);
    EXPECT_EQ(parsed["parts"][0]["content_type"], "text/html");
    // The ampersand in the link is escaped as &amp; because it stands inside an HTML attribute;
    // the plain address has a bare one.
    EXPECT_EQ(firstPartText(parsed),
              "<p>This app measures heart rate and SpO2 with your computer's camera.</p>"
              "<p>Check out Kestrel Lumitra:</p>"
              "<p><a href=\"https://store.example.org/us/app/lumitra/id1234567?ls=1&amp;mt=8\">the Lumitra download page</a></p>");
}

TEST(StoreAddressesTest, PathsAndQueriesOnTheSettingsHosts)
{
    const auto settings = settingsFixture();
    EXPECT_EQ(storeLinkAddress(settings), "https://store.example.org/us/app/lumitra/id1234567?ls=1&mt=8");
    EXPECT_EQ(reviewPageAddress(settings),
              "https://reviews.example.org:8443/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=1234567"
              "&onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software");
    // A fragment is cut off even when no path precedes it. Text without a scheme, or with an empty
    // one, gives an empty string.
    const struct {
        const char* address;
        const char* expected;
    } hosts[] = {{"https://a.example", "https://a.example"},
                 {"https://a.example#x", "https://a.example"},
                 {"no scheme here", ""},
                 {"://nothing", ""}};
    for (const auto& h : hosts)
        EXPECT_EQ(schemeAndHostOf(h.address), h.expected) << h.address;
}

TEST(ApplicationInfoTest, BuildNumberGrowsWithTheVersion)
{
    // The build number is major * 10000 + minor * 100 + patch, with absent parts as zero: 2.10.3
    // gives 20000 + 1000 + 3 = 21003, and 2.1 gives 20100.
    const struct {
        const char* version;
        const char* build;
    } cases[] = {{"0.1.0", "100"}, {"2.1", "20100"}, {"2.10.3", "21003"}, {"3", "30000"}, {"", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationInfo::buildNumberOf(c.version), c.build) << c.version;
    const ApplicationInfo build = ApplicationInfo::ofThisBuild();
    EXPECT_EQ(build.name, "Lumitra");
    EXPECT_EQ(build.shortVersion, LUMITRA_VERSION);
    // Derived from the macro, so the check stays valid when the version changes.
    EXPECT_EQ(build.build, ApplicationInfo::buildNumberOf(LUMITRA_VERSION));
}

} // namespace
} // namespace lumitra::support
