#pragma once
// The text of `tuner --help`, in the translator's language.

#include <string>
#include <string_view>

#include "wording/translator.h"

namespace tuner {

// How the command line names a design file in its help and messages:
// "FISIER.tuner".
std::string designFileName(const Translator& tr);

// The value an option takes, as the help names it ("" for an option without
// one); `name` without its dashes.
std::string optionValueName(const Translator& tr, std::string_view name);

// The usage line with `program` (as the program was started), the
// description, every option with its value and what it does, and the design
// file the window opens. A description is wrapped so that no line is longer
// than 79 characters where its words allow.
std::string helpText(const Translator& tr, std::string_view program);

}  // namespace tuner
