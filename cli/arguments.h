#pragma once
// The program's arguments read into what they ask for, or the first thing
// wrong with them: a record that cli.cpp words. Nothing here reads a file.
//
//   tuner [FILE.tuner]                         the window, with that design
//   tuner -h | --help | -?                     the options
//   tuner -v | --version                       the version
//   tuner --table FILE [--swr-target SWR]
//   tuner --coverage FILE [--frequency MHz] [--swr-target SWR]
//   tuner --optimize FILE [--write OUT] [--swr-target SWR]
//
// An option's value follows it (`--table a.tuner`, whatever the next
// argument is) or an equals sign (`--table=a.tuner`); every name may be given
// with two dashes, a one-letter name also with one, several of those in one
// argument (`-hv`). "--" makes every later argument a file, and "-" is one.
// Help wins over everything else that was read, then the version.

#include <optional>
#include <string>
#include <vector>

namespace tuner {

enum class CommandAction { Window, Help, Version, Table, Coverage, Optimize };

struct CommandArguments {
    CommandAction action = CommandAction::Window;
    // The design file of --table, --coverage and --optimize, or the one the
    // window opens ("" for none).
    std::string design;
    std::optional<std::string> frequency;  // --frequency's text, as given
    std::optional<std::string> swrTarget;  // --swr-target's text
    std::optional<std::string> write;      // --write's file
};

enum class ArgumentProblem {
    UnknownOption,    // option: the argument as given
    MissingValue,     // option: the option given last, with no value after it
    UnexpectedValue,  // option: as given, up to the "=", for an option without a value
    GivenTwice,       // option: its name
    NotTogether,      // option, other: two of table, coverage and optimize
    FrequencyAlone,   // --frequency without --coverage
    SwrTargetAlone,   // --swr-target without table, coverage or optimize
    WriteAlone,       // --write without --optimize
    FileWithOption,   // option: the printing option given a file to open as well
    TooManyFiles,     // count: how many files for the window
};

// What is wrong; option names without their dashes where the problem names
// an option of the program.
struct ArgumentError {
    ArgumentProblem problem = ArgumentProblem::UnknownOption;
    std::string option{};
    std::string other{};
    std::size_t count = 0;

    friend bool operator==(const ArgumentError&, const ArgumentError&) = default;
};

struct ArgumentsRead {
    std::optional<CommandArguments> arguments;  // set when they were good
    ArgumentError error;                        // otherwise

    bool ok() const { return arguments.has_value(); }
};

// `args` as main() has them: the program's name first.
ArgumentsRead readArguments(const std::vector<std::string>& args);

}  // namespace tuner
