#include "history/UserDefaults.h"
#include "support/FirstTimeNote.h"
#include "testing/TemporaryDataDirectory.h"
#include "support/UserEmail.h"

#include <gtest/gtest.h>

namespace lumitra {
namespace {

using testing::TemporaryDataDirectory;

TEST(UserEmailTest, TheAddressIsKeptTrimmedWithItsCaseUntilRemoved)
{
    TemporaryDataDirectory directory;
    EXPECT_FALSE(UserEmail::has());
    EXPECT_FALSE(UserEmail::get());

    UserEmail::set(" \tJane.Doe@Example.COM \t");
    directory.restart();
    EXPECT_TRUE(UserEmail::has());
    EXPECT_EQ(UserEmail::get(), "Jane.Doe@Example.COM");

    UserEmail::set("a@b.cd\n ");
    EXPECT_EQ(UserEmail::get(), "a@b.cd\n"); // line breaks are not trimmed

    UserEmail::remove();
    directory.restart();
    EXPECT_FALSE(UserEmail::has());
    EXPECT_FALSE(UserEmail::get());

    // Something else under the key counts as present but is no address.
    UserDefaults::standardUserDefaults().setFloat(1.0f, "email");
    EXPECT_TRUE(UserEmail::has());
    EXPECT_FALSE(UserEmail::get());
}

TEST(FirstTimeNoteTest, AnyStoredValueCountsAsShown)
{
    TemporaryDataDirectory directory;
    EXPECT_FALSE(FirstTimeNote::wasShown());
    UserDefaults::standardUserDefaults().setBool(false, "pleaseNoteShown");
    EXPECT_TRUE(FirstTimeNote::wasShown());

    UserDefaults::standardUserDefaults().removeObjectForKey("pleaseNoteShown");
    FirstTimeNote::setShown();
    directory.restart();
    EXPECT_TRUE(FirstTimeNote::wasShown());
    EXPECT_EQ(UserDefaults::standardUserDefaults().valueForKey("pleaseNoteShown"), StoreValue(true));
}

} // namespace
} // namespace lumitra
