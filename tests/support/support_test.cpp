/*
 * Checks two small values kept in the user defaults: the support e-mail address and the mark that
 * a first-time note was shown. Presence and content are tested separately, because a key can hold
 * a value of an unexpected type or a false flag. Restarts between writing and reading test that
 * changes last beyond the running store.
 */
#include "history/UserDefaults.h"
#include "support/FirstTimeNote.h"
#include "testing/TemporaryDataDirectory.h"
#include "testing/TestDefaults.h"
#include "support/UserEmail.h"

#include <gtest/gtest.h>

namespace lumitra::support {
namespace {

using testing::TemporaryDataDirectory;
using testing::TestDefaults;

TEST(UserEmailTest, TheAddressIsKeptTrimmedWithItsCaseUntilRemoved)
{
    TestDefaults defaults;
    EXPECT_FALSE(UserEmail::has(*defaults));
    EXPECT_FALSE(UserEmail::get(*defaults));

    UserEmail::set(*defaults, " \tJane.Doe@Example.COM \t");
    defaults.restart();
    EXPECT_TRUE(UserEmail::has(*defaults));
    EXPECT_EQ(UserEmail::get(*defaults), "Jane.Doe@Example.COM");

    // Trimming removes the final space and stops at the line break, so the break stays.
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
    // Even a stored false counts, since presence alone decides.
    defaults->setBool(false, "pleaseNoteShown");
    EXPECT_TRUE(FirstTimeNote::wasShown(*defaults));

    // The key is cleared first, so that the checks below can pass only through setShown.
    defaults->removeObjectForKey("pleaseNoteShown");
    FirstTimeNote::setShown(*defaults);
    defaults.restart();
    EXPECT_TRUE(FirstTimeNote::wasShown(*defaults));
    EXPECT_EQ(defaults->valueForKey("pleaseNoteShown"), platform::store::StoreValue(true));
}

} // namespace
} // namespace lumitra::support
