#include "platform/foundation/Translation.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace lumitra::platform::foundation {
namespace {

TEST(Translation, ValuesGoWhereThePatternPutsThem)
{
    const struct {
        const char* pattern;
        std::initializer_list<std::string_view> values;
        const char* filled;
    } cases[] = {
        {"%1 of %2", {"3", "7"}, "3 of 7"},
        {"%2 von %1", {"7", "3"}, "3 von 7"},
        {"%1%2", {"72", " bpm"}, "72 bpm"},
        {"%1 and %1", {"a"}, "a and a"},
        // No value for it, or no number after it: the % stays as written.
        {"%1 of %3", {"3", "7"}, "3 of %3"},
        {"97 % SpO2, 100%", {"x"}, "97 % SpO2, 100%"},
        {"%%1 %0", {"x"}, "%x %0"},
    };
    for (const auto& [pattern, values, filled] : cases)
        EXPECT_EQ(withValues(pattern, values), filled) << pattern;
}

// Without a catalogue (the tests run in English) the texts are as written.
TEST(Translation, WithoutACatalogueTheTextsAreTheirOwn)
{
    const char* text = "no pulse";
    EXPECT_EQ(_(text), text);
    EXPECT_STREQ(_(""), "");
    EXPECT_STREQ(C_("grade", "fair"), "fair");
    EXPECT_EQ(counted(1, "%1 record", "%1 records"), "1 record");
    EXPECT_EQ(counted(0, "%1 record", "%1 records"), "0 records");
    EXPECT_EQ(counted(2, "%1 entry", "%1 entries"), "2 entries");
}

// The German catalogue this build compiled, chosen as a German user's
// environment chooses it.
class GermanCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        useMessageCatalogue();
    }
    void TearDown() override
    {
        unsetenv("LC_ALL");
        unsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, "C");
    }
};

TEST_F(GermanCatalogue, CountsTakeTheGermanPluralForms)
{
    EXPECT_EQ(counted(1, "%1 record", "%1 records"), "1 Eintrag");
    EXPECT_EQ(counted(2, "%1 record", "%1 records"), "2 Einträge");
    EXPECT_EQ(counted(0, "%1 record", "%1 records"), "0 Einträge");
    EXPECT_STREQ(_n("%1 beat", "%1 beats", 21), "%1 Schläge");
}

TEST_F(GermanCatalogue, TextsAndFormatsAreTranslated)
{
    EXPECT_STREQ(_("no pulse"), "kein Puls");
    EXPECT_STREQ(_(""), "");
    EXPECT_EQ(withValues(_("Measurement %1 of %2"), {"2", "5"}), "Messung 2 von 5");
    // A text the catalogue does not have stays English.
    const char* unknown = "a text no catalogue holds";
    EXPECT_EQ(_(unknown), unknown);
}

// The locale behind dates and numbers stays the user's even where the asked
// locale is not generated here and the messages fall back to C.UTF-8. Run in
// a fresh process: ICU keeps its default locale once asked.
TEST(TranslationDeathTest, DatesKeepTheUsersLocaleWhenItIsNotGenerated)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("LC_ALL");
            unsetenv("LC_MESSAGES");
            unsetenv("LANGUAGE");
            setenv("LANG", "de_DE.UTF-8", 1);
            useMessageCatalogue();
            std::exit(std::string(icu::Locale::getDefault().getLanguage()) == "de" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace lumitra::platform::foundation
