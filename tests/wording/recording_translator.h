#pragma once
// A translator for tests: it keeps every text it is asked for, and gives it
// back as the sources have it (Romanian) or in capitals, so that a test can
// tell a translated piece of a sentence from one that bypassed the
// translator.

#include <cctype>
#include <set>
#include <string>
#include <utility>

#include "wording/translator.h"

namespace tuner::test {

class RecordingTranslator : public Translator {
  public:
    enum class Language { Romanian, Capitals };

    explicit RecordingTranslator(Language language = Language::Romanian) : language_(language) {}

    std::string translate(const char* context, const char* source) const override {
        asked_.insert({context, source});
        std::string text = source;
        if (language_ == Language::Capitals)
            for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    // Whether `source` was asked for (in any context).
    bool asked(const std::string& source) const {
        for (const auto& [context, text] : asked_)
            if (text == source) return true;
        return false;
    }
    const std::set<std::pair<std::string, std::string>>& texts() const { return asked_; }
    void forget() { asked_.clear(); }

  private:
    Language language_;
    mutable std::set<std::pair<std::string, std::string>> asked_;
};

// The words of `text` with a small letter, leaving out what is no sentence's
// word: options and their values ("--table", "<MHz>"), paths and the
// program's own name.
inline std::string wordsInSmallLetters(const std::string& text) {
    std::string found;
    std::size_t k = 0;
    while (k < text.size()) {
        while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
        std::size_t end = k;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        const std::string word = text.substr(k, end - k);
        k = end;
        if (word.empty() || word[0] == '-' || word[0] == '<' || word.find('/') != word.npos ||
            word == "tuner:" || word == "tuner")
            continue;
        for (char c : word)
            if (std::islower(static_cast<unsigned char>(c))) {
                found += word + ' ';
                break;
            }
    }
    return found;
}

}  // namespace tuner::test
