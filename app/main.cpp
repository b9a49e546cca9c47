// Start-up: the command line, then the one window and the event loop until
// it is closed.
//
//   tuner                 the window with its default entries
//   tuner FILE.tuner      the window with that design, run once
//   tuner --help          the options, printed; no window, no display
//   tuner --version       the version, printed; no window, no display
//   tuner --table FILE [--swr-target SWR]
//                         the design's loads analysed, as CSV; no window
//   tuner --coverage FILE [--frequency MHz] [--swr-target SWR]
//                         the loads the design can match, as CSV; no window
//   tuner --optimize FILE [--write OUT.tuner] [--swr-target SWR]
//                         the designs the search finds, as CSV; no window
//
// The command line is read before any window exists, with a core
// application that needs no display. Options that only print are run there
// and end the program: 0 on success, 2 on a bad file or bad arguments, with
// a message on standard error naming the file. The toolkit's own options
// are not taken (-platform and the like): the window sees only the
// program's name, as it always has; the environment (QT_QPA_PLATFORM, ...)
// still chooses the platform.

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QTimer>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "app/bands/design_search_pane.h"
#include "app/files/design_messages.h"
#include "app/support/translations.h"
#include "app/window/form1.h"
#include "coverage/coverage_csv.h"
#include "design/design_file.h"
#include "loads/table.h"
#include "model/limits.h"
#include "search/search.h"
#include "search/search_csv.h"

namespace {

// Exit statuses of the options that need no window.
constexpr int kExitBadArguments = 2;

// Names QSettings and the window's class (StartupWMClass) take.
void nameTheProgram() {
    QCoreApplication::setOrganizationName(QStringLiteral("antenna-tuner"));
    QCoreApplication::setApplicationName(QStringLiteral("tuner"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TUNER_VERSION));
}

void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// An option that prints and needs no window. Each runs a function of the
// Qt-free core that writes to `out` and returns what went wrong as a record;
// the messages are worded here, in the language of the help, on standard
// error, naming the file. run returns the exit status: 0, or 2 on a bad file
// or bad arguments.
struct PrintingOption {
    QCommandLineOption option;
    std::function<int(const QCommandLineParser& parser, std::ostream& out)> run;
};

QString utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Reads the design file an option names; on a fault its message goes to
// standard error and the result is empty.
std::optional<tuner::DesignDocument> readDesignFor(const QString& path) {
    const tuner::DesignRead read = tuner::readDesignFile(QFile::encodeName(path).toStdString());
    if (!read.ok()) {
        print(stderr, QStringLiteral("tuner: %1\n").arg(tuner::DesignMessages::text(read.message)));
        return std::nullopt;
    }
    return *read.document;
}

// The number an option was given, read whatever the locale: a plain
// decimal number ("7.1", "7,1" is not one), finite.
std::optional<double> optionNumber(const QString& text) {
    const std::string bytes = text.trimmed().toStdString();
    double value = 0.0;
    const char* end = bytes.data() + bytes.size();
    const auto [ptr, ec] = std::from_chars(bytes.data(), end, value);
    if (bytes.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString number(double value) {
    return utf8(tuner::roundTripText(value));
}

QString stepName(tuner::AnalysisStep step) {
    using tuner::AnalysisStep;
    switch (step) {
        case AnalysisStep::Geometry:
            return QCoreApplication::translate("main", "geometria");
        case AnalysisStep::SelfInductances:
            return QCoreApplication::translate("main", "inductantele proprii");
        case AnalysisStep::MutualInductances:
            return QCoreApplication::translate("main", "inductantele mutuale");
        case AnalysisStep::OperatingPoint:
            return QCoreApplication::translate("main", "punctul de lucru");
        case AnalysisStep::WindingResistances:
            return QCoreApplication::translate("main", "rezistentele bobinelor");
        case AnalysisStep::Sweep:
            return QCoreApplication::translate("main", "baleiajul condensatoarelor");
        case AnalysisStep::Match:
        case AnalysisStep::Done:
            break;
    }
    return QCoreApplication::translate("main", "adaptarea");
}

QString floatErrorName(std::optional<tuner::FloatError::Kind> kind) {
    if (!kind) return QCoreApplication::translate("main", "o eroare de calcul");
    switch (*kind) {
        case tuner::FloatError::Kind::DivisionByZero:
            return QCoreApplication::translate("main", "o impartire la zero");
        case tuner::FloatError::Kind::Overflow:
            return QCoreApplication::translate("main", "o depasire a domeniului numerelor");
        case tuner::FloatError::Kind::Invalid:
            break;
    }
    return QCoreApplication::translate("main", "o operatie invalida");
}

// Why --coverage printed no map, naming the design's file.
QString coverageRefusal(const QString& file, const tuner::CoverageOutcome& outcome) {
    using tuner::CoverageRefusal;
    switch (outcome.refusal) {
        case CoverageRefusal::FrequencyOutOfRange:
            return QCoreApplication::translate(
                       "main", "tuner: %1: frecventa de %2 MHz nu este intre %3 si %4 MHz\n")
                .arg(file, number(outcome.frequencyMhz),
                     utf8(tuner::limitNumberText(tuner::kFrequencyMhzRange.low)),
                     utf8(tuner::limitNumberText(tuner::kFrequencyMhzRange.high)));
        case CoverageRefusal::Analysis:
            return QCoreApplication::translate(
                       "main", "tuner: %1: proiectul nu poate fi calculat la %2 MHz: %3 da %4\n")
                .arg(file, number(outcome.frequencyMhz), stepName(outcome.step),
                     floatErrorName(outcome.error));
        case CoverageRefusal::Stopped:
            return QCoreApplication::translate("main", "tuner: %1: harta nu a putut fi calculata\n")
                .arg(file);
        case CoverageRefusal::NotWritten:
            return QCoreApplication::translate("main", "tuner: %1: harta nu a putut fi scrisa\n")
                .arg(file);
        case CoverageRefusal::None:
            break;
    }
    return {};
}

// The document's SWR target replaced by --swr-target where given; false
// (with the message) where the value is no number from 1.01 to 3.
bool withSwrTarget(const QCommandLineParser& parser, tuner::DesignDocument& document) {
    if (!parser.isSet(QStringLiteral("swr-target"))) return true;
    const QString text = parser.value(QStringLiteral("swr-target"));
    const std::optional<double> target = optionNumber(text);
    if (!target || !(*target >= tuner::kMinSwrTarget && *target <= tuner::kMaxSwrTarget)) {
        print(stderr,
              QCoreApplication::translate("main", "tuner: --swr-target %1: un SWR de la %2 la %3\n")
                  .arg(text, number(tuner::kMinSwrTarget), number(tuner::kMaxSwrTarget)));
        return false;
    }
    document.swrTarget = *target;
    return true;
}

// tuner --optimize: the designs found, as CSV; with --write, the first as a
// design file. Progress on standard error where it is a terminal.
int optimize(const QCommandLineParser& parser, std::ostream& out) {
    const QString file = parser.value(QStringLiteral("optimize"));
    auto document = readDesignFor(file);
    if (!document || !withSwrTarget(parser, *document)) return kExitBadArguments;
    // The design as the window holds it after opening the same file.
    document->design = tuner::asEntriesShow(document->design);
    document->loads = tuner::loadsOrDefault(*document);
    const tuner::SearchSpace space =
        document->search.value_or(tuner::defaultSearchSpace(document->design));
    if (const auto refused = tuner::checkSearch(*document, space)) {
        print(stderr, QStringLiteral("tuner: %1: %2\n")
                          .arg(file, tuner::DesignSearchPane::messageShown(*refused)));
        return kExitBadArguments;
    }
    tuner::SearchOptions options;
    if (isatty(fileno(stderr)) != 0)
        options.progress = [](double fraction) {
            std::fprintf(stderr, "\rtuner: --optimize: %3d %%", static_cast<int>(fraction * 100));
            if (fraction >= 1.0) std::fputc('\n', stderr);
        };
    const tuner::SearchResult result = tuner::searchDesigns(*document, space, {}, options);
    if (result.status != tuner::SearchStatus::Done) {
        print(stderr,
              QStringLiteral("tuner: %1: %2\n")
                  .arg(file, result.message ? tuner::DesignSearchPane::messageShown(*result.message)
                                            : QStringLiteral("?")));
        return kExitBadArguments;
    }
    out << tuner::searchCsvText(result);
    out.flush();
    if (!parser.isSet(QStringLiteral("write"))) return 0;
    const QString target = parser.value(QStringLiteral("write"));
    if (result.designs.empty()) {
        print(stderr, QCoreApplication::translate(
                          "main",
                          "tuner: %1: niciun proiect de scris in %2: nicio antena nu "
                          "poate fi adaptata\n")
                          .arg(file, target));
        return kExitBadArguments;
    }
    const tuner::DesignDocument best = tuner::documentFor(*document, result.designs.front());
    if (const auto failure = tuner::saveDesignFile(QFile::encodeName(target).toStdString(), best)) {
        print(stderr, QStringLiteral("tuner: %1\n").arg(tuner::DesignMessages::text(*failure)));
        return kExitBadArguments;
    }
    return 0;
}

// How the help names a design file.
QString designFileName() {
    return QCoreApplication::translate("main", "FISIER.tuner");
}

std::vector<PrintingOption> printingOptions() {
    std::vector<PrintingOption> options;
    options.push_back(
        {QCommandLineOption(QStringLiteral("table"),
                            QCoreApplication::translate(
                                "main", "Tipareste tabelul sarcinilor proiectului (CSV) si iese."),
                            designFileName()),
         [](const QCommandLineParser& parser, std::ostream& out) {
             auto document = readDesignFor(parser.value(QStringLiteral("table")));
             if (!document || !withSwrTarget(parser, *document)) return kExitBadArguments;
             return tuner::printLoadTable(*document, out);
         }});
    options.push_back(
        {QCommandLineOption(
             QStringLiteral("coverage"),
             QCoreApplication::translate(
                 "main", "Tipareste harta impedantelor adaptabile ale proiectului (CSV) si iese."),
             designFileName()),
         [](const QCommandLineParser& parser, std::ostream& out) {
             std::optional<double> frequency;
             if (parser.isSet(QStringLiteral("frequency"))) {
                 const QString text = parser.value(QStringLiteral("frequency"));
                 frequency = optionNumber(text);
                 if (!frequency) {
                     print(stderr, QCoreApplication::translate(
                                       "main", "tuner: --frequency %1: nu este un numar de MHz\n")
                                       .arg(text));
                     return kExitBadArguments;
                 }
             }
             const QString file = parser.value(QStringLiteral("coverage"));
             auto document = readDesignFor(file);
             if (!document || !withSwrTarget(parser, *document)) return kExitBadArguments;
             const tuner::CoverageOutcome outcome = tuner::printCoverage(*document, frequency, out);
             if (outcome.ok()) return 0;
             print(stderr, coverageRefusal(file, outcome));
             return kExitBadArguments;
         }});
    options.push_back(
        {QCommandLineOption(
             QStringLiteral("optimize"),
             QCoreApplication::translate(
                 "main",
                 "Cauta infasurarea si prizele comutatorului de benzi care adapteaza "
                 "cele mai multe antene ale proiectului; tipareste proiectele (CSV) si "
                 "iese."),
             designFileName()),
         optimize});
    return options;
}

// Options that only modify a printing option.
QCommandLineOption frequencyOption() {
    return QCommandLineOption(
        QStringLiteral("frequency"),
        QCoreApplication::translate("main",
                                    "Cu --coverage: frecventa hartii in MHz (implicit cea a "
                                    "proiectului)."),
        QStringLiteral("MHz"));
}

QCommandLineOption writeOption() {
    return QCommandLineOption(
        QStringLiteral("write"),
        QCoreApplication::translate("main",
                                    "Cu --optimize: scrie primul proiect gasit in acest fisier."),
        QStringLiteral("OUT.tuner"));
}

QCommandLineOption swrTargetOption() {
    return QCommandLineOption(
        QStringLiteral("swr-target"),
        QCoreApplication::translate(
            "main",
            "Cu --table, --coverage sau --optimize: SWR-ul pana la care o sarcina "
            "conteaza adaptata, de la 1.01 la 3 (implicit cel al "
            "proiectului, altfel 1.5)."),
        QStringLiteral("SWR"));
}

// What the command line asks for: an exit status, or the window with an
// optional design file.
struct Start {
    std::optional<int> exitStatus;
    QString design;
};

Start readCommandLine(int argc, char** argv) {
    QCoreApplication core(argc, argv);
    nameTheProgram();
    // The help and the messages below in English where the system is; the
    // translator goes with `core`, and the window's application installs its
    // own.
    tuner::installTranslations(core, QLocale::system());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Calculator pentru un tuner de antena HF."));
    // Not addHelpOption(): its --help-all lists the toolkit's options, which
    // the program does not take.
    const QCommandLineOption help(
        QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QCoreApplication::translate("main", "Afiseaza optiunile si iese."));
    const QCommandLineOption version(
        QStringList{QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("main", "Afiseaza versiunea programului si iese."));
    parser.addOption(help);
    parser.addOption(version);
    std::vector<PrintingOption> printing = printingOptions();
    for (const PrintingOption& p : printing) parser.addOption(p.option);
    const QCommandLineOption frequency = frequencyOption();
    parser.addOption(frequency);
    const QCommandLineOption swrTarget = swrTargetOption();
    parser.addOption(swrTarget);
    const QCommandLineOption write = writeOption();
    parser.addOption(write);
    parser.addPositionalArgument(
        designFileName(), QCoreApplication::translate("main", "Proiectul deschis in fereastra."),
        QStringLiteral("[%1]").arg(designFileName()));

    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, QStringLiteral("tuner: %1\n").arg(parser.errorText()));
        return {kExitBadArguments, {}};
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return {0, {}};
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("tuner %1\n").arg(QCoreApplication::applicationVersion()));
        return {0, {}};
    }
    // Every option once: a second value would silently replace the first.
    QList<QCommandLineOption> valued;
    for (const PrintingOption& p : printing) valued.append(p.option);
    valued.append(frequency);
    valued.append(swrTarget);
    valued.append(write);
    for (const QCommandLineOption& o : valued)
        if (parser.values(o).size() > 1) {
            print(stderr, QCoreApplication::translate("main", "tuner: --%1 se da o singura data\n")
                              .arg(o.names().front()));
            return {kExitBadArguments, {}};
        }
    const PrintingOption* chosen = nullptr;
    for (const PrintingOption& p : printing) {
        if (!parser.isSet(p.option)) continue;
        if (chosen) {
            print(stderr,
                  QCoreApplication::translate(
                      "main", "tuner: --%1 si --%2 nu merg impreuna: alegeti una dintre ele\n")
                      .arg(chosen->option.names().front(), p.option.names().front()));
            return {kExitBadArguments, {}};
        }
        chosen = &p;
    }
    if (parser.isSet(frequency) &&
        (!chosen || chosen->option.names().front() != QStringLiteral("coverage"))) {
        print(stderr,
              QCoreApplication::translate("main", "tuner: --frequency merge doar cu --coverage\n"));
        return {kExitBadArguments, {}};
    }
    if (parser.isSet(swrTarget) && !chosen) {
        print(stderr, QCoreApplication::translate(
                          "main",
                          "tuner: --swr-target merge doar cu --table, --coverage sau "
                          "--optimize\n"));
        return {kExitBadArguments, {}};
    }
    if (parser.isSet(write) &&
        (!chosen || chosen->option.names().front() != QStringLiteral("optimize"))) {
        print(stderr,
              QCoreApplication::translate("main", "tuner: --write merge doar cu --optimize\n"));
        return {kExitBadArguments, {}};
    }
    if (chosen) {
        if (!parser.positionalArguments().isEmpty()) {
            print(stderr,
                  QCoreApplication::translate("main", "tuner: --%1 nu ia si un fisier de deschis\n")
                      .arg(chosen->option.names().front()));
            return {kExitBadArguments, {}};
        }
        return {chosen->run(parser, std::cout), {}};
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        print(stderr,
              QCoreApplication::translate("main", "tuner: un singur fisier de proiect, nu %1\n")
                  .arg(files.size()));
        return {kExitBadArguments, {}};
    }
    return {std::nullopt, files.isEmpty() ? QString() : files.front()};
}

}  // namespace

int main(int argc, char** argv) {
    const Start start = readCommandLine(argc, argv);
    if (start.exitStatus) return *start.exitStatus;

    int windowArgc = 1;
    char name[] = "tuner";
    char* windowArgv[] = {name, nullptr};
    QApplication application(windowArgc, windowArgv);
    nameTheProgram();
    tuner::installTranslations(application, QLocale::system());
    // The icon of the desktop entry, in every size it is drawn in; the desktop
    // file name lets a Wayland compositor match the window to that entry.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/antenna-tuner-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("antenna-tuner"));
    tuner::TForm1 Form1;
    Form1.show();
    // A design given on the command line opens once the window shows; a bad
    // one leaves the default entries and shows its message over the window.
    if (!start.design.isEmpty())
        QTimer::singleShot(0, &Form1,
                           [&Form1, path = start.design] { Form1.designFiles().open(path); });
    return application.exec();
}
