// Any arguments (the input split at NUL bytes) read by the command line:
// either what they ask for, the window's file among them, or the first thing
// wrong with them; run where they touch no file, the help, the version and
// every refusal end as the exit convention says: 0 with the text printed, or
// 2 with one printable line "tuner: ..." and nothing printed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "tests/fuzz/load_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tuner;
    std::vector<std::string> args{"tuner"};
    std::string current;
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[k]);
        }
    }
    if (size > 0) args.push_back(current);

    const ArgumentsRead read = readArguments(args);
    if (read.ok()) {
        const CommandArguments& a = *read.arguments;
        bool given = a.design.empty();
        for (std::size_t k = 1; k < args.size() && !given; ++k)
            given = args[k] == a.design || args[k].find(a.design) != std::string::npos;
        if (!given) std::abort();  // a file nobody named
        const bool printing = a.action == CommandAction::Table ||
                              a.action == CommandAction::Coverage ||
                              a.action == CommandAction::Optimize;
        if (a.frequency && a.action != CommandAction::Coverage) std::abort();
        if (a.write && a.action != CommandAction::Optimize) std::abort();
        if (a.swrTarget && !printing) std::abort();
        if (printing) return 0;  // these read the file they name
    }

    std::ostringstream out, err;
    const Translator romanian;
    const CliResult r = runCommandLine(args, out, err, romanian, {"1.0", false});
    if (!read.ok()) {
        const std::string message = err.str();
        if (r.exitStatus != kExitBadInput || !out.str().empty()) std::abort();
        if (message.rfind("tuner: ", 0) != 0 || message.back() != '\n') std::abort();
        if (!fuzz::printable(message.substr(0, message.size() - 1))) std::abort();
        return 0;
    }
    switch (read.arguments->action) {
        case CommandAction::Window:
            if (r.exitStatus || r.design != read.arguments->design) std::abort();
            break;
        case CommandAction::Help:
        case CommandAction::Version:
            if (r.exitStatus != kExitSuccess || out.str().empty() || !err.str().empty())
                std::abort();
            break;
        default:
            std::abort();
    }
    return 0;
}
