#pragma once
// The command line, without a toolkit: reads the arguments, runs the options
// that only print (--help, --version, --table, --coverage, --optimize) and
// says how the program ends, or that the window opens.
//
// One exit convention: 0 on success; 2 on a bad file or bad arguments, with
// one message on `err` ("tuner: ..." naming the file or the argument) and
// nothing on `out`. Every text goes through the translator, so the help and
// the messages speak one language.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "wording/translator.h"

namespace tuner {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitBadInput = 2;

// What the program knows of itself and of where `err` goes.
struct CommandLineContext {
    std::string version;         // what --version prints after "tuner "
    bool errIsTerminal = false;  // --optimize shows its progress on `err`
};

// How the command line ends: with an exit status, or with the window (and
// the design it opens, "" for the default entries).
struct CliResult {
    std::optional<int> exitStatus;
    std::string design;

    bool opensWindow() const { return !exitStatus.has_value(); }
};

// `args` as main() has them (the program's name first). The CSVs and the
// help go to `out`, messages and progress to `err`.
CliResult runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const Translator& tr, const CommandLineContext& context = {});

}  // namespace tuner
