/*
 * Checks how a table of options turns an argument list into values, refusals and help text. A
 * helper builds the same small table for each test, adds operands, shared options or a usage text
 * on request, and runs one parse with both output streams captured. The tests compare whole
 * strings of output, so wording and column layout are part of what they hold fixed. An outcome
 * without a value means the arguments were all taken; a number is the exit code at which parsing
 * stopped.
 */
#include "cli/Command.h"
#include "cli/OptionTable.h"
#include "cli/SharedOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumitra::cli {
namespace {

// What one parse did: its outcome, what it printed and where the values went.
struct Parsed {
    Outcome outcome;
    std::string out, err;
    bool flag = false;
    std::optional<std::string> file, padding, output;
    std::vector<std::string> operands;
    SharedOptions shared;
};

// The cases fill this by position, so {nullptr, true} means shared options and no operands. A new
// field belongs at the end, or those lists change their meaning.
struct TableSetup {
    const char* operandPrefix = nullptr; // none: the table takes no operands
    bool shared = false;
    bool usage = false;
};

// The table's setters write into `parsed` by reference, so it is declared first and has to stay in
// place until the parse is over.
Parsed parse(const std::vector<std::string>& args, TableSetup setup = {})
{
    Parsed parsed;
    OptionTable table("try", {
        {"--flag", "", "a flag", setTrue(parsed.flag)},
        {"--file", "FILE", "a file,\nsaid on two lines", keep(parsed.file)},
        {"--pad", "N", "", [&](const std::string& value) -> Outcome {
             // TakeEmpty hands a missing value over as an empty string, so this option words its
             // own refusal, where --file gets the table's 'needs a FILE'.
             if (value.empty())
                 return usageError("try", "--pad needs a number");
             parsed.padding = value;
             return std::nullopt;
         }, Option::WhenMissing::TakeEmpty},
        {"-o, --output", "FILE", "where it goes", keep(parsed.output)},
        {"--stop", "", "", [](const std::string&) -> Outcome { return 7; }},
    });
    if (setup.usage)
        table.withUsage({"usage: try\n\n", "\nthe end\n", 18});
    if (setup.shared)
        table.withShared(parsed.shared);
    // A null prefix and an empty one differ. With null, 'plain' is refused; with "" an argument
    // that no option claims becomes an operand; with "--" a lone '-x' is an operand, while with
    // "-" it is an unknown option.
    if (setup.operandPrefix)
        table.withOperands({setup.operandPrefix, [&](const std::string& operand) {
            if (operand == "declined")
                return false;
            parsed.operands.push_back(operand);
            return true;
        }});
    // Captured only around the parse. Both captures have to be fetched again, since GoogleTest
    // allows one at a time for each stream and the next call would abort.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    parsed.outcome = table.parse(args);
    parsed.out = testing::internal::GetCapturedStdout();
    parsed.err = testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(OptionTable, ValuesGoWhereTheTableSays)
{
    const auto parsed = parse({"--file", "a.csv", "--flag", "-o", "x.mp4", "--pad", "3"});
    EXPECT_EQ(parsed.outcome, std::nullopt);
    EXPECT_TRUE(parsed.flag);
    EXPECT_EQ(parsed.file, "a.csv");
    EXPECT_EQ(parsed.output, "x.mp4");
    EXPECT_EQ(parsed.padding, "3");
    EXPECT_EQ(parsed.err, "");
    // The long name of an option with two works as the short one does, and
    // a value that looks like an option is still the value.
    const auto longName = parse({"--output", "--flag"});
    EXPECT_EQ(longName.output, "--flag");
    EXPECT_FALSE(longName.flag);
}

TEST(OptionTable, RefusedArgumentsAreNamedWithTheCommand)
{
    const auto said = [](const std::string& message) { return "lumitra try: " + message + "\n(see 'lumitra try --help')\n"; };
    const auto named = [&](const std::string& arg) { return said("unknown option '" + arg + "'"); };
    const auto extra = [&](const std::string& arg) { return said("unknown or extra argument '" + arg + "'"); };
    struct Case {
        std::vector<std::string> args;
        TableSetup setup;
        int exitCode;
        std::string err;
    };
    // The shared --data-dir refuses in its own words, without the command's name or the hint line.
    // The case with --stop expects no error text, which shows that parsing does not go on to
    // --bogus.
    for (const auto& [args, setup, exitCode, err] : std::vector<Case>{
             {{"--bogus"}, {}, kExitUsage, named("--bogus")},
             {{"--file"}, {}, kExitUsage, said("--file needs a FILE")}, // a missing value
             {{"--pad"}, {}, kExitUsage, said("--pad needs a number")},
             {{"-o"}, {}, kExitUsage, said("-o needs a FILE")},
             {{"--stop", "--bogus"}, {}, 7, ""}, // the option's own code ends it there
             {{"plain"}, {}, kExitUsage, extra("plain")}, // no operands taken
             {{"declined"}, {"--"}, kExitUsage, extra("declined")},
             {{"-x"}, {"-"}, kExitUsage, named("-x")},
             {{"--help"}, {}, kExitUsage, named("--help")}, // no usage to print
             // A near miss of an option names it (see NearMiss for one close to two).
             {{"--flg"}, {}, kExitUsage, said("unknown option '--flg'; did you mean '--flag'?")},
             {{"--outptu", "x"}, {}, kExitUsage, said("unknown option '--outptu'; did you mean '--output'?")},
             {{"--fil"}, {}, kExitUsage, said("unknown option '--fil'; did you mean '--file'?")},
             {{"--verbos"}, {nullptr, true}, kExitUsage, said("unknown option '--verbos'; did you mean '--verbose'?")},
             {{"--hepl"}, {nullptr, false, true}, kExitUsage, said("unknown option '--hepl'; did you mean '--help'?")},
             {{"--data-dir"}, {nullptr, true}, kExitUsage, "lumitra: --data-dir needs a value\n"},
             {{"--machine", "m", "--bogus"}, {nullptr, true}, kExitUsage, named("--bogus")},
         }) {
        const auto parsed = parse(args, setup);
        EXPECT_EQ(parsed.outcome, exitCode) << args[0];
        EXPECT_EQ(parsed.err, err) << args[0];
        EXPECT_EQ(parsed.out, "") << args[0];
    }
}

TEST(OptionTable, OperandsAndSharedOptionsAreTakenBetweenOptions)
{
    const auto parsed = parse({"a", "-x", "--data-dir", "d", "--flag", "b", "--verbose"}, {"--", true});
    EXPECT_EQ(parsed.outcome, std::nullopt) << parsed.err;
    EXPECT_EQ(parsed.operands, (std::vector<std::string>{"a", "-x", "b"}));
    EXPECT_EQ(parsed.shared.dataDirectory, "d");
    EXPECT_TRUE(parsed.shared.verbose);
    EXPECT_TRUE(parsed.flag);

    // Without a prefix every argument the table has no option for is an
    // operand, also one that looks like an option; the shared ones are not.
    const auto everything = parse({"list", "--json", "--data-dir", "d", "--flag", "-x"}, {"", true});
    EXPECT_EQ(everything.outcome, std::nullopt) << everything.err;
    EXPECT_EQ(everything.operands, (std::vector<std::string>{"list", "--json", "-x"}));
    EXPECT_EQ(everything.shared.dataDirectory, "d");
    EXPECT_TRUE(everything.flag);
}

TEST(OptionTable, HelpListsTheOptionsWithHelpLinesInTheirColumn)
{
    // Help texts start at column 18. '  --flag' takes 8 characters and gets 10 blanks, while '
    // -o, --output FILE' takes 19, is already past the column and gets a single blank. --pad and
    // --stop have no help text and stay out of the list.
    const std::string expected = "usage: try\n\n"
                                 "  --flag          a flag\n"
                                 "  --file FILE     a file,\n"
                                 "                  said on two lines\n"
                                 "  -o, --output FILE where it goes\n"
                                 "\nthe end\n";
    // Help ends the parse with success at once, so --bogus after it is not reported.
    for (const auto& help : {"--help", "-h"}) {
        const auto parsed = parse({"--flag", help, "--bogus"}, {nullptr, false, true});
        EXPECT_EQ(parsed.outcome, kExitOk);
        EXPECT_EQ(parsed.out, expected);
        EXPECT_EQ(parsed.err, "");
    }
    // The shared options' help follows the closing text of the usage.
    const auto withShared = parse({"-h"}, {nullptr, true, true});
    EXPECT_EQ(withShared.out, expected + kSharedOptionsHelp);
}

} // namespace
} // namespace lumitra::cli
