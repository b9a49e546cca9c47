// Start-up: the one window, then the event loop until it is closed. The
// program takes no command line; the toolkit sees only the program's name.

#include <QApplication>

#include "app/form1.h"

int main() {
    int argc = 1;
    char name[] = "tuner";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    tuner::TForm1 Form1;
    Form1.show();
    return application.exec();
}
