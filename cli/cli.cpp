/*
 * Runs one command line. readArguments decides the action; runCommandLine then either hands the
 * window its design file back with no exit status, prints the help or the version, or runs Run's
 * table, coverage or optimize command, each returning an exit status. Run holds the streams,
 * translator and context of the run. Every refusal goes through message, which writes one line to
 * err after "tuner: " and yields kExitBadInput, and each command checks its inputs before it
 * writes anything to out.
 */
#include "cli/cli.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <system_error>

#include "cli/arguments.h"
#include "cli/help.h"
#include "common/printable.h"
#include "coverage/coverage_csv.h"
#include "design/design_file.h"
#include "loads/table.h"
#include "model/entries.h"
#include "model/limits.h"
#include "search/search.h"
#include "search/search_csv.h"
#include "wording/wording.h"

namespace tuner {

namespace {

// An argument quoted in a message: safe on a terminal, and not too long.
std::string quotedArgument(std::string_view text) {
    // At most 200 characters of the argument are kept in the message.
    return printableText(text, 200);
}

// A file's name in a message: safe on a terminal, its start and end where it
// is long.
std::string fileName(std::string_view path) {
    return printableFileName(path);
}

// The number an option was given, read whatever the locale: a plain decimal
// number ("7.1"; "7,1" is not one), finite, blanks around it allowed.
std::optional<double> optionNumber(std::string_view text) {
    // These are the six characters the C locale counts as blanks; they are trimmed by hand because
    // from_chars accepts no leading whitespace.
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale, so "7,1" stops at the comma and ptr != end refuses it. A
    // leading "+" is not accepted either, "inf" and "nan" parse but fail isfinite, and an
    // all-blank text is refused once trimmed to empty.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// One run of the command line: where it writes and in which language.
class Run {
  public:
    Run(std::ostream& out, std::ostream& err, const Translator& tr,
        const CommandLineContext& context)
        : out_(out), err_(err), tr_(tr), context_(context) {}

    int table(const CommandArguments& a);
    int coverage(const CommandArguments& a);
    int optimize(const CommandArguments& a);

    // The message for arguments that cannot be taken.
    int refuse(const ArgumentError& e);

    // `text` on err after the program's name; the status for a bad input.
    int message(const std::string& text) {
        err_ << "tuner: " << text << '\n';
        err_.flush();
        return kExitBadInput;
    }

  private:
    std::optional<DesignDocument> readDesign(const std::string& path);
    bool withSwrTarget(const CommandArguments& a, DesignDocument& document);

    std::ostream& out_;
    std::ostream& err_;
    const Translator& tr_;
    const CommandLineContext& context_;
};

// Each problem becomes one translated line. Text the user typed goes through quotedArgument, while
// option names taken from the program's own tables are used as they stand.
int Run::refuse(const ArgumentError& e) {
    switch (e.problem) {
        case ArgumentProblem::UnknownOption:
            return message(
                fill(tr_.translate("CommandLine",
                                   "%1: optiune necunoscuta (tuner --help le arata pe toate)"),
                     {quotedArgument(e.option)}));
        case ArgumentProblem::MissingValue:
            return message(fill(tr_.translate("CommandLine", "dupa --%1 lipseste <%2>"),
                                {e.option, optionValueName(tr_, e.option)}));
        case ArgumentProblem::UnexpectedValue:
            return message(fill(tr_.translate("CommandLine", "%1 nu ia nicio valoare"),
                                {quotedArgument(e.option)}));
        case ArgumentProblem::GivenTwice:
            return message(
                fill(tr_.translate("CommandLine", "--%1 se da o singura data"), {e.option}));
        case ArgumentProblem::NotTogether:
            return message(
                fill(tr_.translate("CommandLine",
                                   "--%1 si --%2 nu merg impreuna: alegeti una dintre ele"),
                     {e.option, e.other}));
        case ArgumentProblem::FrequencyAlone:
            return message(tr_.translate("CommandLine", "--frequency merge doar cu --coverage"));
        case ArgumentProblem::SwrTargetAlone:
            return message(tr_.translate(
                "CommandLine", "--swr-target merge doar cu --table, --coverage sau --optimize"));
        case ArgumentProblem::WriteAlone:
            return message(tr_.translate("CommandLine", "--write merge doar cu --optimize"));
        case ArgumentProblem::FileWithOption:
            return message(fill(tr_.translate("CommandLine", "--%1 nu ia si un fisier de deschis"),
                                {e.option}));
        case ArgumentProblem::TooManyFiles:
            return message(fill(tr_.translate("CommandLine", "un singur fisier de proiect, nu %1"),
                                {std::to_string(e.count)}));
    }
    // Reached only for a problem value outside the enumerators.
    return kExitBadInput;
}

// The design file an option names; on a fault its message goes to err.
std::optional<DesignDocument> Run::readDesign(const std::string& path) {
    const DesignRead read = readDesignFile(path);
    if (!read.ok()) {
        message(designMessageText(tr_, read.message));
        return std::nullopt;
    }
    // The caller gets its own document, which withSwrTarget may change.
    return *read.document;
}

// The document's SWR target replaced by --swr-target where given; false
// (with the message) where the value is no number from 1.01 to 3.
bool Run::withSwrTarget(const CommandArguments& a, DesignDocument& document) {
    if (!a.swrTarget) return true;
    const std::optional<double> target = optionNumber(*a.swrTarget);
    // The bounds are inclusive: 1.01 and 3 are taken, 3.001 and "x" give the message. Only the
    // document in memory is changed, never the file.
    if (!target || !(*target >= kMinSwrTarget && *target <= kMaxSwrTarget)) {
        message(fill(tr_.translate("CommandLine", "--swr-target %1: un SWR de la %2 la %3"),
                     {quotedArgument(*a.swrTarget), roundTripText(kMinSwrTarget),
                      roundTripText(kMaxSwrTarget)}));
        return false;
    }
    document.swrTarget = *target;
    return true;
}

int Run::table(const CommandArguments& a) {
    auto document = readDesign(a.design);
    // readDesign has already written its message, so nothing more is said here.
    if (!document || !withSwrTarget(a, *document)) return kExitBadInput;
    const LoadTableOutcome outcome = printLoadTable(
        *document, [this](const RowAnalysis& row) { return rowErrorText(tr_, row); }, out_);
    if (outcome.written) return kExitSuccess;
    return message(fill(tr_.translate("CommandLine", "%1: tabelul nu a putut fi scris"),
                        {fileName(a.design)}));
}

int Run::coverage(const CommandArguments& a) {
    std::optional<double> frequency;
    // The frequency is read before the design file, so a bad number is reported without opening
    // the file; its range is left to printCoverage.
    if (a.frequency) {
        frequency = optionNumber(*a.frequency);
        if (!frequency)
            return message(
                fill(tr_.translate("CommandLine", "--frequency %1: nu este un numar de MHz"),
                     {quotedArgument(*a.frequency)}));
    }
    auto document = readDesign(a.design);
    if (!document || !withSwrTarget(a, *document)) return kExitBadInput;
    const CoverageOutcome outcome = printCoverage(*document, frequency, out_);
    if (outcome.ok()) return kExitSuccess;
    // The refusal is prefixed with the design file's name, as the search refusals below are.
    return message(fileName(a.design) + ": " + coverageRefusalText(tr_, outcome));
}

// The designs found, as CSV; with --write, the first as a design file,
// saved before the CSV is printed, so that a failure prints nothing on `out`.
int Run::optimize(const CommandArguments& a) {
    // "-" is no file here: standard output carries the CSV.
    if (a.write && *a.write == "-")
        return message(tr_.translate("CommandLine",
                                     "--write -: iesirea standard primeste deja tabelul "
                                     "proiectelor; dati numele unui fisier (./- pentru un "
                                     "fisier numit -)"));
    // The design and its SWR target are checked before the save target and before any search.
    auto document = readDesign(a.design);
    if (!document || !withSwrTarget(a, *document)) return kExitBadInput;
    // A file that cannot be written is said before the search, not after it.
    if (a.write)
        if (const auto refused = checkSaveTarget(*a.write))
            return message(designMessageText(tr_, *refused));
    // The design as the window holds it after opening the same file.
    document->design = asEntriesShow(document->design);
    // The document's loads, or the defaults where it has none, as the window would show them.
    document->loads = loadsOrDefault(*document);
    // A search space stored in the document wins; otherwise the default space is derived from the
    // design as normalized above.
    const SearchSpace space = document->search.value_or(defaultSearchSpace(document->design));
    // A space the search would refuse is reported before any work is done.
    if (const auto refused = checkSearch(*document, space))
        return message(fileName(a.design) + ": " + searchMessageText(tr_, *refused));
    SearchOptions options;
    // Progress is drawn only when err is a terminal, so a redirected err never receives
    // carriage-return lines.
    if (context_.errIsTerminal)
        options.progress = [this](double fraction) {
            char line[40];
            // A fraction of 0.5 prints " 50 %"; the leading "\r" redraws the same line, and the
            // newline after reaching 1.0 leaves it on screen.
            std::snprintf(line, sizeof line, "\rtuner: --optimize: %3d %%",
                          static_cast<int>(fraction * 100));
            err_ << line;
            if (fraction >= 1.0) err_ << '\n';
            err_.flush();
        };
    const SearchResult result = searchDesigns(*document, space, {}, options);
    // A search that did not finish prints nothing on out; without a message of its own it is
    // reported as stopped.
    if (result.status != SearchStatus::Done)
        return message(fileName(a.design) + ": " +
                       (result.message ? searchMessageText(tr_, *result.message)
                                       : tr_.translate("CommandLine", "cautarea a fost oprita")));
    if (a.write) {
        // With no design found, nothing is saved and nothing is printed.
        if (result.designs.empty())
            return message(
                fill(tr_.translate(
                         "CommandLine",
                         "%1: niciun proiect de scris in %2: nicio antena nu poate fi adaptata"),
                     {fileName(a.design), fileName(*a.write)}));
        // The first of result.designs is the one saved, turned back into a whole document from the
        // one read.
        const DesignDocument best = documentFor(*document, result.designs.front());
        if (const auto failure = saveDesignFile(*a.write, best))
            return message(designMessageText(tr_, *failure));
    }
    // The CSV is printed only after any save has succeeded.
    out_ << searchCsvText(result);
    out_.flush();
    // This warning goes to err while the exit status stays success, provided out took the CSV.
    if (!result.frontExact())
        err_ << "tuner: "
             << fill(tr_.translate(
                         "CommandLine",
                         "%1: proiectele nu sunt frontul exact: %2 infasurari ale bobinelor cu "
                         "priza au peste %3 pozitii utile ale comutatorului; pentru ele s-au "
                         "incercat doar cea mai buna eficienta, cea mai mica tensiune si cele mai "
                         "putine pozitii"),
                     {a.design, std::to_string(result.inexactWindings),
                      std::to_string(kExactPositions)})
             << '\n';
    // The stream's state covers the CSV just written; a failed write gives the bad-input status.
    if (!out_)
        return message(fill(tr_.translate("CommandLine", "%1: proiectele nu au putut fi scrise"),
                            {fileName(a.design)}));
    return kExitSuccess;
}

}  // namespace

CliResult runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const Translator& tr, const CommandLineContext& context) {
    // One Run for the whole call, so every message uses the same streams and translator.
    Run run(out, err, tr, context);
    const ArgumentsRead read = readArguments(args);
    // Refused arguments give an exit status and no file for the window.
    if (!read.ok()) return {run.refuse(read.error), {}};
    const CommandArguments& a = *read.arguments;
    switch (a.action) {
        case CommandAction::Window:
            // No status means the caller opens the window, with this design file or none.
            return {std::nullopt, a.design};
        case CommandAction::Help:
            // The help names the program as it was invoked, or "tuner" when args is empty.
            out << helpText(tr, args.empty() ? std::string_view("tuner") : args.front());
            out.flush();
            return {kExitSuccess, {}};
        case CommandAction::Version:
            out << "tuner " << context.version << '\n';
            out.flush();
            return {kExitSuccess, {}};
        case CommandAction::Table:
            return {run.table(a), {}};
        case CommandAction::Coverage:
            return {run.coverage(a), {}};
        case CommandAction::Optimize:
            return {run.optimize(a), {}};
    }
    // Reached only for an action outside the enumerators.
    return {kExitBadInput, {}};
}

}  // namespace tuner
