/*
 * Installs the compiled-in English translation only for an English locale and reports whether it
 * was installed.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace tuner {

bool installTranslations(QCoreApplication& application, const QLocale& locale) {
    if (locale.language() != QLocale::English) return false;
    // Parented to the application, the translator lives as long as the application does unless the
    // load fails.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral(":/i18n/tuner_en.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace tuner
