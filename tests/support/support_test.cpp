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
    EXPECT_FALSE(Utils::hasEmail(*defaults));
    EXPECT_FALSE(Utils::getEmail(*defaults));

    Utils::setEmail(*defaults, " \tJane.Doe@Example.COM \t");
    defaults.restart();
    EXPECT_TRUE(Utils::hasEmail(*defaults));
    EXPECT_EQ(Utils::getEmail(*defaults), "Jane.Doe@Example.COM");

    Utils::setEmail(*defaults, "a@b.cd\n ");
    EXPECT_EQ(Utils::getEmail(*defaults), "a@b.cd\n"); // line breaks are not trimmed

    Utils::removeEmail(*defaults);
    defaults.restart();
    EXPECT_FALSE(Utils::hasEmail(*defaults));
    EXPECT_FALSE(Utils::getEmail(*defaults));

    // Something else under the key counts as present but is no address.
    defaults->setFloat(1.0f, "email");
    EXPECT_TRUE(Utils::hasEmail(*defaults));
    EXPECT_FALSE(Utils::getEmail(*defaults));
}

TEST(FirstTimeNoteTest, AnyStoredValueCountsAsShown)
{
    TestDefaults defaults;
    EXPECT_FALSE(Utils::hasFirstTimeNotePopup(*defaults));
    defaults->setBool(false, "pleaseNoteShown");
    EXPECT_TRUE(Utils::hasFirstTimeNotePopup(*defaults));

    defaults->removeObjectForKey("pleaseNoteShown");
    Utils::setFirstTimeNotePopup(*defaults);
    defaults.restart();
    EXPECT_TRUE(Utils::hasFirstTimeNotePopup(*defaults));
    EXPECT_EQ(defaults->valueForKey("pleaseNoteShown"), StoreValue(true));
}

} // namespace
} // namespace lumitra
