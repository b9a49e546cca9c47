// Start-up: the command line (cli/), then the one window and the event loop
// until it is closed.
//
//   tuner                 the window with its default entries
//   tuner FILE.tuner      the window with that design, run once
//   tuner --help, --version, --table, --coverage, --optimize
//                         print and end, without a window (cli/cli.h)
//
// The command line is read before any window exists, with a core
// application that needs no display and carries the translation, so that
// the help and the messages are in the system's language. The toolkit's own
// options are not taken (-platform and the like): the window sees only the
// program's name, as it always has; the environment (QT_QPA_PLATFORM, ...)
// still chooses the platform.

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/support/qt_translator.h"
#include "app/support/translations.h"
#include "app/window/form1.h"
#include "cli/cli.h"

namespace {

// Names QSettings and the window's class (StartupWMClass) take.
void nameTheProgram() {
    QCoreApplication::setOrganizationName(QStringLiteral("antenna-tuner"));
    QCoreApplication::setApplicationName(QStringLiteral("tuner"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TUNER_VERSION));
}

// The command line handed to cli/, worded in the system's language.
tuner::CliResult readCommandLine(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    QCoreApplication core(argc, argv);
    nameTheProgram();
    // The translator goes with `core`; the window's application installs its
    // own.
    tuner::installTranslations(core, QLocale::system());
    tuner::CommandLineContext context;
    context.version = TUNER_VERSION;
    context.errIsTerminal = isatty(fileno(stderr)) != 0;
    return tuner::runCommandLine(args, std::cout, std::cerr, tuner::QtTranslator(), context);
}

}  // namespace

int main(int argc, char** argv) {
    const tuner::CliResult start = readCommandLine(argc, argv);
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
    if (!start.design.empty())
        QTimer::singleShot(0, &Form1, [&Form1, path = QFile::decodeName(start.design.c_str())] {
            Form1.designFiles().open(path);
        });
    return application.exec();
}
