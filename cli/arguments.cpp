/*
 * Reads the argument vector in two passes. The first walks the words, sorting them into files and
 * per-option values gathered in Found, and refuses at the first malformed word. The second decides
 * the action from what was gathered: help first, then version, then the duplicate, conflict and
 * pairing checks, and fills CommandArguments. A refusal returns an ArgumentsRead whose arguments
 * stay empty, so ok() is false.
 */
#include "cli/arguments.h"

#include <array>
#include <string_view>

namespace tuner {

namespace {

// The enumerators' order indexes Found::values, which has one slot for each of the eight.
enum class Option { Help, Version, Table, Coverage, Optimize, Frequency, SwrTarget, Write };

struct OptionName {
    std::string_view name;
    Option option;
};
// Several names map to one option; the one-letter names here are the only ones reachable after a
// single dash.
constexpr std::array<OptionName, 11> kNames = {{
    {"h", Option::Help},
    {"help", Option::Help},
    {"?", Option::Help},
    {"v", Option::Version},
    {"version", Option::Version},
    {"table", Option::Table},
    {"coverage", Option::Coverage},
    {"optimize", Option::Optimize},
    {"frequency", Option::Frequency},
    {"swr-target", Option::SwrTarget},
    {"write", Option::Write},
}};

std::optional<Option> optionNamed(std::string_view name) {
    for (const OptionName& n : kNames)
        if (n.name == name) return n.option;
    return std::nullopt;
}

// Help and Version are flags; every other option consumes a value.
bool takesValue(Option o) {
    return o != Option::Help && o != Option::Version;
}

// The options with a value, in the order their refusals are checked, by name.
constexpr std::array<std::pair<Option, std::string_view>, 6> kValued = {{
    {Option::Table, "table"},
    {Option::Coverage, "coverage"},
    {Option::Optimize, "optimize"},
    {Option::Frequency, "frequency"},
    {Option::SwrTarget, "swr-target"},
    {Option::Write, "write"},
}};

struct Found {
    bool help = false;
    bool version = false;
    std::array<std::vector<std::string>, 8> values;  // by Option
    std::vector<std::string> files;

    std::vector<std::string>& of(Option o) { return values[static_cast<std::size_t>(o)]; }
};

ArgumentsRead refused(ArgumentProblem problem, std::string option = {}, std::string other = {},
                      std::size_t count = 0) {
    ArgumentsRead r;
    r.error = {problem, std::move(option), std::move(other), count};
    return r;
}

}  // namespace

ArgumentsRead readArguments(const std::vector<std::string>& args) {
    Found found;
    bool onlyFiles = false;
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // Words shorter than two characters (so "-" itself) and words not starting with a dash are
        // files, and so is every word after "--".
        if (onlyFiles || arg.size() < 2 || arg[0] != '-') {
            found.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        if (arg[1] == '-') {
            // The name is the text between "--" and the first "=": "--table=a.tuner" gives "table"
            // with value "a.tuner", and "--=x" gives an empty name, which is unknown.
            const std::size_t equals = arg.find('=');
            const std::string name =
                arg.substr(2, equals == std::string::npos ? arg.npos : equals - 2);
            const std::optional<Option> o = optionNamed(name);
            // Only the part before "=" is quoted, so a value is never echoed back.
            if (!o) return refused(ArgumentProblem::UnknownOption, arg.substr(0, equals));
            if (!takesValue(*o)) {
                if (equals != std::string::npos)
                    return refused(ArgumentProblem::UnexpectedValue, arg.substr(0, equals));
                (*o == Option::Help ? found.help : found.version) = true;
            } else if (equals != std::string::npos) {
                found.of(*o).push_back(arg.substr(equals + 1));
            } else if (k + 1 < args.size()) {
                // The next word is taken whatever it looks like: "--table --help" makes "--help"
                // the design file.
                found.of(*o).push_back(args[++k]);
            } else {
                // The name is stored without dashes, since the message adds "--".
                return refused(ArgumentProblem::MissingValue, name);
            }
            continue;
        }
        // One dash: one-letter options, several in one argument; none of
        // them takes a value.
        for (std::size_t c = 1; c < arg.size(); ++c) {
            // Every character after the dash is looked up as a name of its own, so "-hv" sets both
            // help and version.
            const std::optional<Option> o = optionNamed(std::string_view(arg).substr(c, 1));
            // The whole word is refused when any letter is no flag, so "-hx" is reported as given.
            if (!o || takesValue(*o)) return refused(ArgumentProblem::UnknownOption, arg);
            // "-h=1" is refused quoting "-h".
            if (c + 1 < arg.size() && arg[c + 1] == '=')
                return refused(ArgumentProblem::UnexpectedValue, arg.substr(0, c + 1));
            (*o == Option::Help ? found.help : found.version) = true;
        }
    }

    ArgumentsRead read;
    CommandArguments& a = read.arguments.emplace();
    // Help is decided before any check below, so "--help --table a --table b" still prints the
    // help.
    if (found.help) {
        a.action = CommandAction::Help;
        return read;
    }
    if (found.version) {
        a.action = CommandAction::Version;
        return read;
    }
    // Every option once: a second value would silently replace the first.
    for (const auto& [o, name] : kValued)
        if (found.of(o).size() > 1) return refused(ArgumentProblem::GivenTwice, std::string(name));
    // At most one of the options that print.
    std::optional<std::pair<Option, std::string_view>> chosen;
    // The first three kValued entries are table, coverage and optimize; with two of them, the
    // earlier in that order is reported first, so "--optimize x --table y" names table, then
    // optimize.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [o, name] = kValued[i];
        if (found.of(o).empty()) continue;
        if (chosen)
            return refused(ArgumentProblem::NotTogether, std::string(chosen->second),
                           std::string(name));
        chosen = kValued[i];
    }
    const auto value = [&found](Option o) -> std::optional<std::string> {
        if (found.of(o).empty()) return std::nullopt;
        return found.of(o).front();
    };
    a.frequency = value(Option::Frequency);
    a.swrTarget = value(Option::SwrTarget);
    a.write = value(Option::Write);
    // Help only stands for "no printing option" here; it lets the three checks below refuse
    // frequency, SWR target and write given without their option.
    const Option action = chosen ? chosen->first : Option::Help;
    if (a.frequency && action != Option::Coverage) return refused(ArgumentProblem::FrequencyAlone);
    if (a.swrTarget && !chosen) return refused(ArgumentProblem::SwrTargetAlone);
    if (a.write && action != Option::Optimize) return refused(ArgumentProblem::WriteAlone);
    if (chosen) {
        if (!found.files.empty())
            return refused(ArgumentProblem::FileWithOption, std::string(chosen->second));
        a.action = action == Option::Table      ? CommandAction::Table
                   : action == Option::Coverage ? CommandAction::Coverage
                                                : CommandAction::Optimize;
        // Set whenever chosen is, since chosen is only taken from a non-empty value list.
        a.design = *value(action);
        return read;
    }
    // The count reports every file word, e.g. 3 for "tuner a b c".
    if (found.files.size() > 1)
        return refused(ArgumentProblem::TooManyFiles, {}, {}, found.files.size());
    a.action = CommandAction::Window;
    // With no file the design stays empty, which the window takes as opening none.
    if (!found.files.empty()) a.design = found.files.front();
    return read;
}

}  // namespace tuner
