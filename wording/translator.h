#pragma once
// The one place the program's records become sentences: every text is a
// call translate("Context", "Romanian text") on a Translator, which Qt's
// lupdate finds in these sources. The window passes a translator over
// QCoreApplication::translate (app/support/qt_translator.h), so the texts
// come out in its language; the bare Translator gives the Romanian of the
// sources.

#include <initializer_list>
#include <string>
#include <string_view>

namespace tuner {

class Translator {
  public:
    virtual ~Translator() = default;
    // The text `source` of `context` in the translator's language, UTF-8.
    virtual std::string translate(const char* context, const char* source) const;
};

// `pattern` with each place marker %1 .. %9 replaced by the argument of that
// number, in one pass: an argument that holds a marker itself is left as it
// is. A marker without an argument stays.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace tuner
