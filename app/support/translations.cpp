/*
 * Installs the program's compiled-in English catalogue, and after it Qt's own catalogue, only when
 * the locale's language is English. For any other language nothing is installed and the Romanian
 * source texts show. Each translator is parented to the application, which then owns it.
 */
#include "app/support/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tuner {

namespace {

// Qt's catalogue for the language: qtbase, or the older qt that gathers it.
void installQtTranslation(QCoreApplication& application, const QLocale& locale,
                          const QString& folder) {
    auto* translator = new QTranslator(&application);
    for (const QString& name : {QStringLiteral("qtbase"), QStringLiteral("qt")})
        if (translator->load(locale, name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    delete translator;
}

}  // namespace

bool installTranslations(QCoreApplication& application, const QLocale& locale,
                         const QString& qtTranslations) {
    if (locale.language() != QLocale::English) return false;
    auto* translator = new QTranslator(&application);
    // If the embedded catalogue is missing, Qt's catalogue is not attempted either, so the dialogs
    // never mix languages.
    if (!translator->load(QStringLiteral(":/i18n/tuner_en.qm"))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installQtTranslation(application, locale,
                         qtTranslations.isEmpty()
                             ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                             : qtTranslations);
    return true;
}

QString programName() {
    return QCoreApplication::translate("Program", "Calculator pentru tunerul de antena");
}

}  // namespace tuner
