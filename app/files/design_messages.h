#pragma once
// The design file's messages in the window's language.

#include <QCoreApplication>
#include <QString>

#include "design/design_file.h"

namespace tuner {

class DesignMessages {
    Q_DECLARE_TR_FUNCTIONS(DesignMessages)

  public:
    // What is wrong, naming the file as `message.file` gives it.
    static QString text(const DesignMessage& message);

  private:
    // Why the system would not read or write the file.
    static QString fileFault(const DesignMessage& message);
    // What the JSON reader found wrong, with the text it quotes.
    static QString syntaxFault(const DesignMessage& message);
};

}  // namespace tuner
