/*
 * Checks the wording of counts: the singular for exactly 1, the plural for 0 too, with an "s"
 * unless a plural is given.
 */
#include "cli/CountedWords.h"

#include <gtest/gtest.h>

namespace lumitra::cli {
namespace {

TEST(CountedWords, OneIsSingularEveryOtherCountPlural)
{
    EXPECT_EQ(counted(1, "record"), "1 record");
    EXPECT_EQ(counted(0, "record"), "0 records");
    EXPECT_EQ(counted(2, "record"), "2 records");
    EXPECT_EQ(counted(1, "entry", "entries"), "1 entry");
    EXPECT_EQ(counted(3, "entry", "entries"), "3 entries");
}

} // namespace
} // namespace lumitra::cli
