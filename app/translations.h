#pragma once
// The program's translations: the texts of the workbench and the dialogs are
// Romanian in the sources; an English translation is compiled in and
// installed when the system's language is English.

class QCoreApplication;
class QLocale;

namespace tuner {

// Installs the translation for `locale` where the program has one; says
// whether it did. Call once, after the application object exists.
bool installTranslations(QCoreApplication& application, const QLocale& locale);

}  // namespace tuner
