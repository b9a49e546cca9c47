// The program ends while the band analysis computes: the design search over
// its default space, the coverage map and the link suggestion are under way
// when the event loop quits, and the process ends at once and cleanly (the
// window, the application, then the worker pool at exit, whose tasks are
// asked to stop). A hang fails the test by its timeout; a crash, or a
// sanitizer's report in the sanitizers' build, by the exit status.
//
//   exit_under_way            the window still open when the loop quits
//   exit_under_way closed     the window closed first

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/bands/coverage_pane.h"
#include "app/bands/design_search_pane.h"
#include "app/bands/workbench_window.h"
#include "model/entries.h"
#include "search/search.h"
#include "tests/ui/fake_entries.h"

int main(int argc, char** argv) {
    using namespace tuner;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool closeFirst = argc > 1 && std::strcmp(argv[1], "closed") == 0;
    QApplication application(argc, argv);
    test::FakeDesign design;
    test::FakeEntries& entries = design.entries;
    auto window = std::make_unique<WorkbenchWindow>(design.session);
    window->setMessageReporter([](const QString&, const QString&) {});
    window->show();
    window->showCoverage();
    EntryTexts texts = defaultEntryTexts();
    window->designSearch().showSpace(defaultSearchSpace(normaliseEntries(texts)));
    window->designSearch().start();
    // A change of the entries once the first figures are in: the table, the
    // link and the map start again.
    QTimer::singleShot(300, [&] { entries.change(entryNamed("c2Max")->edit, "330"); });
    bool underWay = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window->designSearch().running() || !window->coverage().busy()) return;
        underWay = true;
        if (closeFirst) window.reset();
        QCoreApplication::quit();
    });
    poll.start(5);
    QTimer::singleShot(60000, [] { QCoreApplication::exit(3); });
    const int status = application.exec();
    if (!underWay) {
        std::fprintf(stderr, "the search and the map were never under way together\n");
        return 4;
    }
    std::fprintf(stderr, "quit with the search and the map under way\n");
    return status;
}
