#pragma once
// The program's translations: the texts of the workbench and the dialogs are
// Romanian in the sources; an English translation is compiled in and
// installed when the system's language is English, together with Qt's own
// (the buttons and texts of the file dialogs and message boxes).

#include <QString>

class QCoreApplication;
class QLocale;

namespace tuner {

// Installs the translation for `locale` where the program has one, and then
// Qt's own for that language from `qtTranslations` (by default the folder
// QLibraryInfo names) where it is found there; says whether the program's
// was installed. Call once, after the application object exists.
bool installTranslations(QCoreApplication& application, const QLocale& locale,
                         const QString& qtTranslations = {});

// The program's name as the user knows it (the desktop entry's), the title
// of every message box and dialog of its own; the main window keeps its own
// caption.
QString programName();

}  // namespace tuner
