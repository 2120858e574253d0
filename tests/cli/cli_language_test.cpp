/*
 * Runs the lumitra binary as a child process and compares what it prints with the expected English
 * or German text. The fixture turns a list of locale variables and a list of arguments into one
 * command line, so a test states those two lists and reads exit code, output and errors from the
 * result. The cases cover which locale variable wins, the plural in an import message, and the
 * German help. Data directory and import files lie in one temporary folder owned by the fixture.
 */
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace lumitra::cli {
namespace {

using testing::ProcessResult;

// `lumitra` in a clean environment of only the given locale variables.
class CliLanguageTest : public ::testing::Test {
protected:
    // Both lists come by value because the environment grows in place into the whole command. The
    // order matters: env takes NAME=value words up to the first word without an equals sign, which
    // it runs as the program.
    ProcessResult run(std::vector<std::string> environment, std::vector<std::string> arguments) const
    {
        // With -i no variable of the calling shell gets through, so the machine's own locale
        // cannot decide the language.
        environment.insert(environment.begin(), {"env", "-i", "PATH=/usr/bin:/bin", "TZ=Europe/Berlin"});
        environment.push_back(LUMITRA_CLI_BINARY);
        environment.insert(environment.end(), arguments.begin(), arguments.end());
        environment.insert(environment.end(), {"--data-dir", (folder.path() / "data").string()});
        return testing::runProcess(environment);
    }

    testing::TemporaryDirectory folder;
};

TEST_F(CliLanguageTest, TheLocaleVariablesChooseTheLanguageInTheirOrder)
{
    const char* german = "lumitra history: unbekannte Aktion 'lsit'; meinten Sie 'list'?\n"
                         "(siehe 'lumitra history --help')\n";
    const char* english = "lumitra history: unknown action 'lsit'; did you mean 'list'?\n"
                          "(see 'lumitra history --help')\n";
    // Read together, the rows say that LC_ALL beats LC_MESSAGES, which beats LANG, and that
    // LANGUAGE beats LANG. C.UTF-8 does not count as the plain C locale: with LANGUAGE=de it gives
    // German.
    const struct {
        std::vector<std::string> environment;
        const char* said;
    } cases[] = {
        {{}, english},
        {{"LANG=C"}, english},
        // de_DE.UTF-8 need not be generated on the machine for its words.
        {{"LANG=de_DE.UTF-8"}, german},
        {{"LC_MESSAGES=de_DE.UTF-8", "LANG=en_GB.UTF-8"}, german},
        {{"LC_ALL=de_AT.UTF-8", "LC_MESSAGES=en_GB.UTF-8"}, german},
        {{"LC_ALL=C", "LANG=de_DE.UTF-8"}, english},
        {{"LC_ALL=C.UTF-8", "LANGUAGE=de"}, german},
        {{"LANG=en_GB.UTF-8", "LANGUAGE=de:en"}, german},
        {{"LANG=de_DE.UTF-8", "LANGUAGE=en"}, english},
        // LANGUAGE alone is not asked under the C locale, as everywhere.
        {{"LANGUAGE=de"}, english},
        {{"LANG=fr_FR.UTF-8"}, english},
    };
    for (const auto& [environment, said] : cases) {
        SCOPED_TRACE(::testing::PrintToString(environment));
        const auto result = run(environment, {"history", "lsit"});
        EXPECT_EQ(result.exitCode, 2);
        // This compares the whole error text, so one extra warning about a locale would fail the
        // case.
        EXPECT_EQ(result.errors, said);
    }
}

TEST_F(CliLanguageTest, CountsTakeTheLanguagesPluralForms)
{
    const auto rows = [&](int count) {
        const auto file = folder.path() / ("import-" + std::to_string(count) + ".csv");
        std::ofstream out(file);
        out << "Date,Heart Rate,Saturation\n";
        // The row number is the last digit of both day and heart rate, so count may be 10 at most.
        // A count of 2 gives 60 on 2024-03-10 and 61 on 2024-03-11.
        for (int row = 0; row < count; ++row)
            out << "2024-03-1" << row << " 08:30:00,6" << row << ",97\n";
        return file.string();
    };
    const struct {
        int rows;
        const char* german;
    } cases[] = {
        {1, "CSV: 1 Eintrag aus "},
        {2, "CSV: 2 Einträge aus "},
    };
    for (const auto& [count, german] : cases) {
        SCOPED_TRACE(count);
        const auto result = run({"LANG=de_DE.UTF-8"}, {"history", "import", rows(count)});
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a prefix test.
        EXPECT_EQ(result.output.rfind(german, 0), 0u) << result.output;
    }
}

TEST_F(CliLanguageTest, HelpIsGermanAndKeepsTheCommandsOptions)
{
    const auto result = run({"LANG=de_DE.UTF-8"}, {"measure", "--help"});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output.rfind("Aufruf: lumitra measure [--video DATEI", 0), 0u) << result.output;
    EXPECT_NE(result.output.find("  --stop-after S      nach S Sekunden auf STOPP drücken\n"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("gemeinsame Optionen:\n"), std::string::npos);
}

} // namespace
} // namespace lumitra::cli
