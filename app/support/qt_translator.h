#pragma once
// The wording's translator over Qt's translations: the texts of wording/ and
// cli/ in the language the application installed (translations.h).

#include <QString>
#include <string>

#include "wording/translator.h"

namespace tuner {

class QtTranslator : public Translator {
  public:
    std::string translate(const char* context, const char* source) const override;
};

// A text of the wording as the toolkit takes it.
inline QString qtText(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace tuner
