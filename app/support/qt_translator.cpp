/*
 * Passes the wording's lookups to Qt's installed translators and returns UTF-8 text.
 */
#include "app/support/qt_translator.h"

#include <QCoreApplication>

namespace tuner {

std::string QtTranslator::translate(const char* context, const char* source) const {
    return QCoreApplication::translate(context, source).toStdString();
}

}  // namespace tuner
