#include "history/UserDefaults.h"
#include "platform/mail/EmailUtils.h"
#include "support/FirstTimeNote.h"
#include "testing/TemporaryDataDirectory.h"
#include "testing/TestDefaults.h"
#include "support/UserEmail.h"

#include <gtest/gtest.h>

namespace lumitra {
namespace {

using testing::TemporaryDataDirectory;
using testing::TestDefaults;

TEST(EmailUtilsTest, AcceptsOnlyAWholeWellFormedAddress)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"user@example.com", true},
        {"First.Last+tag%x_y-z@Sub-Domain.Example.INFO", true},
        {"user@example.c", false},        // one letter after the last dot
        {"user@example.info", true},      // four
        {"user@example.museum", false},   // six
        {"us er@example.com", false},
        {"user.example.com", false},
        {"user@example", false},
        {"user@exa_mple.com", false},
        {"@example.com", false},
        {"", false},
        {" user@example.com", false},     // the dialog trims before checking
        {"user@example.com\n", false},    // nothing may follow, not even a line break
        {"user@example.co\xcc\x81", false}, // nor a combining mark
        {"user@example.com2", false},
    };
    const EmailUtils utils;
    for (const auto& c : cases)
        EXPECT_EQ(utils.isEmailWithEmail(c.text), c.valid) << c.text;
}

TEST(UserEmailTest, TheAddressIsKeptTrimmedWithItsCaseUntilRemoved)
{
    TestDefaults defaults;
    EXPECT_FALSE(UserEmail::has(*defaults));
    EXPECT_FALSE(UserEmail::get(*defaults));

    UserEmail::set(*defaults, " \tJane.Doe@Example.COM \t");
    defaults.restart();
    EXPECT_TRUE(UserEmail::has(*defaults));
    EXPECT_EQ(UserEmail::get(*defaults), "Jane.Doe@Example.COM");

    UserEmail::set(*defaults, "a@b.cd\n ");
    EXPECT_EQ(UserEmail::get(*defaults), "a@b.cd\n"); // line breaks are not trimmed

    UserEmail::remove(*defaults);
    defaults.restart();
    EXPECT_FALSE(UserEmail::has(*defaults));
    EXPECT_FALSE(UserEmail::get(*defaults));

    // Something else under the key counts as present but is no address.
    defaults->setFloat(1.0f, "email");
    EXPECT_TRUE(UserEmail::has(*defaults));
    EXPECT_FALSE(UserEmail::get(*defaults));
}

TEST(FirstTimeNoteTest, AnyStoredValueCountsAsShown)
{
    TestDefaults defaults;
    EXPECT_FALSE(FirstTimeNote::wasShown(*defaults));
    defaults->setBool(false, "pleaseNoteShown");
    EXPECT_TRUE(FirstTimeNote::wasShown(*defaults));

    defaults->removeObjectForKey("pleaseNoteShown");
    FirstTimeNote::setShown(*defaults);
    defaults.restart();
    EXPECT_TRUE(FirstTimeNote::wasShown(*defaults));
    EXPECT_EQ(defaults->valueForKey("pleaseNoteShown"), StoreValue(true));
}

} // namespace
} // namespace lumitra
