/*
 * Words the message through the shared wording and the Qt translator, as a QString.
 */
#include "app/files/design_messages.h"

#include "app/support/qt_translator.h"
#include "wording/wording.h"

namespace tuner {

QString DesignMessages::text(const DesignMessage& message) {
    return qtText(designMessageText(QtTranslator(), message));
}

}  // namespace tuner
