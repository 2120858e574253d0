#include "platform/mail/EmailAddress.h"

#include <gtest/gtest.h>

namespace lumitra::platform::mail {
namespace {

TEST(EmailAddressTest, AcceptsOnlyAWholeWellFormedAddress)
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
    for (const auto& c : cases)
        EXPECT_EQ(isEmailAddress(c.text), c.valid) << c.text;
}

} // namespace
} // namespace lumitra::platform::mail
