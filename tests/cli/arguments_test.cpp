// The arguments read into what they ask for, or the first thing wrong with
// them: every form an option may take, and every combination refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/arguments.h"

namespace tuner::test {
namespace {

// Puts the program's name before the arguments, so each case lists only what follows it on a
// command line.
std::vector<std::string> argv(std::vector<std::string> args) {
    args.insert(args.begin(), "tuner");
    return args;
}

// Each list must be read without an error, and its action, design file and three optional values
// must equal the case's.
TEST(Arguments, EveryFormOfAnOptionIsRead) {
    struct Case {
        std::vector<std::string> args;
        CommandAction action;
        std::string design;
        // A case leaves these empty unless it gives them, in this order: the --optimize case
        // passes {} twice to skip frequency and swrTarget and set write to "b".
        std::optional<std::string> frequency{}, swrTarget{}, write{};
    };
    // "--" ends the options, so a later "--table" is the design's name; "--table=" gives an empty
    // design and "--table=x=y" keeps everything after the first '='; "-vh" asks for help.
    const Case cases[] = {
        {{}, CommandAction::Window, ""},
        {{"a.tuner"}, CommandAction::Window, "a.tuner"},
        {{"-"}, CommandAction::Window, "-"},
        {{"--"}, CommandAction::Window, ""},
        {{"--", "--table"}, CommandAction::Window, "--table"},
        {{"-h"}, CommandAction::Help, ""},
        {{"--help"}, CommandAction::Help, ""},
        {{"-?"}, CommandAction::Help, ""},
        {{"--h"}, CommandAction::Help, ""},
        {{"-vh"}, CommandAction::Help, ""},
        {{"-v"}, CommandAction::Version, ""},
        {{"--version"}, CommandAction::Version, ""},
        // Help and version win over what would be refused.
        {{"--table", "a", "--table", "b", "-h"}, CommandAction::Help, ""},
        {{"a", "b", "--version"}, CommandAction::Version, ""},
        {{"--table", "a.tuner"}, CommandAction::Table, "a.tuner"},
        {{"--table=a.tuner"}, CommandAction::Table, "a.tuner"},
        {{"--table="}, CommandAction::Table, ""},
        {{"--table=x=y"}, CommandAction::Table, "x=y"},
        {{"--coverage", "a", "--frequency", "-7"}, CommandAction::Coverage, "a", "-7"},
        {{"--frequency=7.1", "--coverage", "a", "--swr-target", "2"},
         CommandAction::Coverage,
         "a",
         "7.1",
         "2"},
        {{"--optimize", "a", "--write", "b"}, CommandAction::Optimize, "a", {}, {}, "b"},
        // A value is the next argument, whatever it looks like.
        {{"--table", "--coverage"}, CommandAction::Table, "--coverage"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + ' ';
        // The arguments joined with blanks name the failing case in the test's output.
        SCOPED_TRACE(shown);
        const ArgumentsRead read = readArguments(argv(c.args));
        // ASSERT_TRUE ends the whole test at the first list that is refused, before read.arguments
        // is used, and prints the problem's number.
        ASSERT_TRUE(read.ok()) << static_cast<int>(read.error.problem);
        EXPECT_EQ(read.arguments->action, c.action);
        EXPECT_EQ(read.arguments->design, c.design);
        EXPECT_EQ(read.arguments->frequency, c.frequency);
        EXPECT_EQ(read.arguments->swrTarget, c.swrTarget);
        EXPECT_EQ(read.arguments->write, c.write);
    }
}

// Each refused list gives one ArgumentError, compared whole: the problem, then the names it
// mentions and, for TooManyFiles, the number of files.
TEST(Arguments, WhatCannotBeTakenIsNamed) {
    using P = ArgumentProblem;
    struct Case {
        std::vector<std::string> args;
        ArgumentError error;
    };
    // UnknownOption keeps the dashes and drops what follows '=', e.g. "--no-such=1" gives
    // "--no-such"; MissingValue, GivenTwice and NotTogether name options without dashes;
    // NotTogether gives its pair in one order whichever comes first; TooManyFiles counts the files
    // after "--" too, so "a", "-b", "-c" gives 3.
    const Case cases[] = {
        {{"--no-such"}, {P::UnknownOption, "--no-such"}},
        {{"--no-such=1"}, {P::UnknownOption, "--no-such"}},
        {{"-x"}, {P::UnknownOption, "-x"}},
        {{"-hx"}, {P::UnknownOption, "-hx"}},
        {{"-help"}, {P::UnknownOption, "-help"}},
        {{"-table", "a"}, {P::UnknownOption, "-table"}},
        {{"--table"}, {P::MissingValue, "table"}},
        {{"--coverage", "a", "--frequency"}, {P::MissingValue, "frequency"}},
        {{"--help=1"}, {P::UnexpectedValue, "--help"}},
        {{"-h=1"}, {P::UnexpectedValue, "-h"}},
        {{"-vh=1"}, {P::UnexpectedValue, "-vh"}},
        {{"--table", "a", "--table", "a"}, {P::GivenTwice, "table"}},
        {{"--table=a", "--table=b"}, {P::GivenTwice, "table"}},
        {{"--coverage", "a", "--frequency", "7", "--frequency", "7"}, {P::GivenTwice, "frequency"}},
        {{"--table", "a", "--swr-target", "2", "--swr-target", "2"}, {P::GivenTwice, "swr-target"}},
        {{"--optimize", "a", "--write", "b", "--write", "c"}, {P::GivenTwice, "write"}},
        // The order of the options, not of the arguments.
        {{"--table", "a", "--coverage", "b"}, {P::NotTogether, "table", "coverage"}},
        {{"--coverage", "b", "--table", "a"}, {P::NotTogether, "table", "coverage"}},
        {{"--optimize", "b", "--coverage", "a"}, {P::NotTogether, "coverage", "optimize"}},
        {{"--table", "a", "--frequency", "7"}, {P::FrequencyAlone}},
        {{"--frequency", "7"}, {P::FrequencyAlone}},
        {{"--swr-target", "2"}, {P::SwrTargetAlone}},
        {{"a.tuner", "--swr-target", "2"}, {P::SwrTargetAlone}},
        {{"--write", "b"}, {P::WriteAlone}},
        {{"--coverage", "a", "--write", "b"}, {P::WriteAlone}},
        {{"--table", "a", "b.tuner"}, {P::FileWithOption, "table"}},
        {{"c.tuner", "--optimize", "a"}, {P::FileWithOption, "optimize"}},
        {{"a", "b"}, {P::TooManyFiles, "", "", 2}},
        {{"a", "--", "-b", "-c"}, {P::TooManyFiles, "", "", 3}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + ' ';
        SCOPED_TRACE(shown);
        const ArgumentsRead read = readArguments(argv(c.args));
        // ASSERT_FALSE ends the test at a list that was taken, so read.error is compared only for
        // a refused one.
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error, c.error);
    }
}

}  // namespace
}  // namespace tuner::test
