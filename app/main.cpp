// Start-up: the one window, then the event loop until it is closed. The
// program takes no command line; the toolkit sees only the program's name.

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include "app/form1.h"
#include "app/translations.h"

int main() {
    int argc = 1;
    char name[] = "tuner";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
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
    return application.exec();
}
