#pragma once
// The design file's messages in the window's language (worded by
// wording/design_text.cpp through the installed translation).

#include <QString>

#include "design/design_file.h"

namespace tuner {

class DesignMessages {
  public:
    // What is wrong, naming the file as `message.file` gives it.
    static QString text(const DesignMessage& message);
};

}  // namespace tuner
