// The design file's messages, in the context "DesignMessages" the window's
// translation has always had for them.

#include <string>

#include "common/printable.h"
#include "model/limits.h"
#include "wording/wording.h"

namespace tuner {

namespace {

// Why the system would not read or write the file.
std::string fileFault(const Translator& tr, const DesignMessage& m) {
    // Each named fault maps to a fixed translated phrase, which the caller puts into its
    // sentence's %2. FileFault::Other, and any value outside these cases, leaves the switch and
    // falls through to the code below.
    switch (m.fault) {
        case FileFault::NotFound:
            return tr.translate("DesignMessages", "nu exista fisierul sau dosarul");
        case FileFault::AccessDenied:
            return tr.translate("DesignMessages", "acces interzis");
        case FileFault::IsAFolder:
            return tr.translate("DesignMessages", "este un dosar");
        case FileFault::NotAFile:
            return tr.translate(
                "DesignMessages",
                "nu este un fisier obisnuit, ci un canal, un dispozitiv sau un soclu");
        case FileFault::DiskFull:
            return tr.translate("DesignMessages", "discul este plin");
        case FileFault::ReadOnlyDisk:
            return tr.translate("DesignMessages", "discul poate fi doar citit");
        case FileFault::LinkLoop:
            return tr.translate("DesignMessages", "legaturile simbolice se invart in cerc");
        case FileFault::NameTooLong:
            return tr.translate("DesignMessages", "numele este prea lung");
        case FileFault::NotAFolder:
            return tr.translate("DesignMessages", "o parte a caii nu este un dosar");
        case FileFault::Other:
            break;
    }
    // The window's own save gives the toolkit's words, already translated.
    if (m.error == 0) return m.detail;
    // With a system error number, the phrase carries that number as text, so error 5 gives
    // "eroarea de sistem 5" with the Romanian translator.
    return fill(tr.translate("DesignMessages", "eroarea de sistem %1"), {std::to_string(m.error)});
}

// What the JSON reader found wrong, with the text it quotes.
std::string syntaxFault(const Translator& tr, const DesignMessage& m) {
    // The quote is built before the switch and added after the translated phrase, outside the
    // translate call, so the quoted text never reaches the translator. Quoted "Q" appends a space
    // and "Q" in double quotes, and an empty quote appends nothing.
    const std::string quoted = m.quoted.empty() ? std::string() : " \"" + m.quoted + "\"";
    switch (m.syntax) {
        // This case and NulByte give their phrase without the quote.
        case SyntaxFault::EndOfText:
            return tr.translate("DesignMessages",
                                "textul se termina inainte de sfarsitul obiectului");
        case SyntaxFault::Unexpected:
            return tr.translate("DesignMessages", "semn neasteptat aici:") + quoted;
        case SyntaxFault::BadWord:
            return tr.translate("DesignMessages", "cuvant necunoscut:") + quoted;
        case SyntaxFault::BadNumber:
            return tr.translate("DesignMessages", "numar scris gresit:") + quoted;
        case SyntaxFault::BadText:
            return tr.translate("DesignMessages", "text intre ghilimele cu un caracter nepermis:") +
                   quoted;
        case SyntaxFault::BadUtf8:
            return tr.translate("DesignMessages", "octeti care nu sunt UTF-8:") + quoted;
        case SyntaxFault::NulByte:
            return tr.translate("DesignMessages", "un octet NUL");
        case SyntaxFault::AfterTheEnd:
            return tr.translate("DesignMessages", "text dupa sfarsitul obiectului:") + quoted;
        case SyntaxFault::Other:
            break;
    }
    // SyntaxFault::Other, and any value the switch does not name, gets the general syntax phrase,
    // still followed by the quote if there is one.
    return tr.translate("DesignMessages", "eroare de sintaxa:") + quoted;
}

// What a key should hold.
std::string expectedValue(const Translator& tr, const DesignMessage& m) {
    // The phrase returned here fills the %3 of the WrongType, OutOfRange and WrongLength
    // sentences.
    switch (m.expected) {
        case DesignExpected::Number:
            return tr.translate("DesignMessages", "un numar");
        case DesignExpected::Version:
            return tr.translate("DesignMessages", "un numar intreg de la 1 (versiunea formatului)");
        case DesignExpected::Text:
            return tr.translate("DesignMessages", "un text intre ghilimele");
        case DesignExpected::Object:
            return tr.translate("DesignMessages", "un obiect ({...})");
        case DesignExpected::Array:
            return tr.translate("DesignMessages", "o lista ([...])");
        case DesignExpected::Numbers:
            // count becomes the number in the phrase, so count 4 gives "o lista de 4 numere".
            return fill(tr.translate("DesignMessages", "o lista de %1 numere"),
                        {std::to_string(m.count)});
        case DesignExpected::Positive:
            return tr.translate("DesignMessages", "un numar mai mare decat 0");
        case DesignExpected::Boolean:
            return tr.translate("DesignMessages", "true sau false");
        case DesignExpected::Range:
            // lowIncluded picks the wording: true reads as a closed range from low to high, and
            // false as above low and at most high. Both bounds pass through limitNumberText before
            // they are filled in.
            return m.range.lowIncluded
                       ? fill(tr.translate("DesignMessages", "un numar de la %1 la %2"),
                              {limitNumberText(m.range.low), limitNumberText(m.range.high)})
                       : fill(tr.translate("DesignMessages",
                                           "un numar mai mare decat %1 si cel mult %2"),
                              {limitNumberText(m.range.low), limitNumberText(m.range.high)});
        case DesignExpected::None:
            break;
    }
    // DesignExpected::None, and any value not named above, falls back to a general phrase rather
    // than an empty one.
    return tr.translate("DesignMessages", "alta valoare");
}

}  // namespace

// Each problem picks one translated sentence, and fill puts the file name, key, numbers and the
// helpers' sub-phrases into its markers. Because fill makes one pass, a %1 inside a file name, key
// or quoted text is left as it stands.
std::string designMessageText(const Translator& tr, const DesignMessage& m) {
    // A name from the system or the command line, safe and short on a terminal.
    const std::string file = printableFileName(m.file);
    const std::string& key = m.key;
    switch (m.problem) {
        case DesignProblem::Unreadable:
            // Reading failures here and WriteFailed below both take their parenthesized reason
            // from fileFault.
            return fill(tr.translate("DesignMessages", "Fisierul %1 nu poate fi citit (%2)."),
                        {file, fileFault(tr, m)});
        case DesignProblem::TooLarge:
            // The sentence names the limit kMaxDesignFileMiB, not the file's own size.
            return fill(tr.translate("DesignMessages",
                                     "Fisierul %1 are peste %2 MiB: este prea mare pentru un "
                                     "proiect."),
                        {file, std::to_string(kMaxDesignFileMiB)});
        case DesignProblem::Syntax:
            // line and column become decimal text, and the fourth marker takes the reader's fault
            // along with any quoted text.
            return fill(
                tr.translate("DesignMessages",
                             "Fisierul %1 nu este JSON valid: linia %2, coloana %3 (%4)."),
                {file, std::to_string(m.line), std::to_string(m.column), syntaxFault(tr, m)});
        case DesignProblem::NotAnObject:
            return fill(tr.translate("DesignMessages",
                                     "Fisierul %1 nu este un proiect de tuner: nu contine un "
                                     "obiect JSON ({...})."),
                        {file});
        case DesignProblem::MissingKey:
            return fill(tr.translate("DesignMessages", "Fisierul %1: lipseste cheia \"%2\"."),
                        {file, key});
        case DesignProblem::WrongType:
        // Both problems share one sentence; only m.expected changes its tail, through
        // expectedValue.
        case DesignProblem::OutOfRange:
            return fill(tr.translate("DesignMessages", "Fisierul %1: \"%2\" trebuie sa fie %3."),
                        {file, key, expectedValue(tr, m)});
        case DesignProblem::WrongLength:
            // m.found is the number of values the file holds, set against the length that
            // expectedValue states.
            return fill(tr.translate("DesignMessages",
                                     "Fisierul %1: \"%2\" trebuie sa fie %3, nu %4 valori."),
                        {file, key, expectedValue(tr, m), std::to_string(m.found)});
        case DesignProblem::NotFinite:
            // With no key to name, the sentence points to the number's line and column and quotes
            // its text from m.quoted instead.
            if (m.key.empty())
                return fill(tr.translate("DesignMessages",
                                         "Fisierul %1, linia %2, coloana %3: numarul %4 depaseste "
                                         "domeniul numerelor."),
                            {file, std::to_string(m.line), std::to_string(m.column), m.quoted});
            return fill(
                tr.translate("DesignMessages", "Fisierul %1: \"%2\" nu este un numar finit."),
                {file, key});
        case DesignProblem::NewerVersion:
            // m.found is the file's version, and kDesignFormatVersion is the one the program
            // reads.
            return fill(tr.translate("DesignMessages",
                                     "Fisierul %1 este un proiect de versiunea %2, mai noua decat "
                                     "cea pe care o citeste programul (%3). Este nevoie de o "
                                     "versiune mai noua a programului."),
                        {file, std::to_string(m.found), std::to_string(kDesignFormatVersion)});
        case DesignProblem::TooManyLoads:
            // Here m.count holds the limit on loads, and m.found holds how many the file has.
            return fill(tr.translate("DesignMessages",
                                     "Fisierul %1: \"loads\" are %2 sarcini, mai multe decat cele "
                                     "%3 pe care le poate avea un proiect."),
                        {file, std::to_string(m.found), std::to_string(m.count)});
        case DesignProblem::LineTooLossy:
            // For this problem, m.range.high serves as the loss limit in dB.
            return fill(tr.translate("DesignMessages",
                                     "Fisierul %1: linia \"%2\" pierde mai mult de %3 dB la "
                                     "frecventa sarcinii."),
                        {file, key, limitNumberText(m.range.high)});
        case DesignProblem::WriteFailed:
            return fill(tr.translate("DesignMessages", "Proiectul nu poate fi salvat in %1 (%2)."),
                        {file, fileFault(tr, m)});
        case DesignProblem::DuplicateKey:
            // Only the line is given, not the column.
            return fill(tr.translate("DesignMessages",
                                     "Fisierul %1, linia %2: cheia \"%3\" apare a doua oara."),
                        {file, std::to_string(m.line), key});
        case DesignProblem::TextTooLong:
            // As with TooManyLoads, m.found is the length found and m.count is the largest
            // allowed.
            return fill(tr.translate("DesignMessages",
                                     "Fisierul %1: \"%2\" are %3 caractere, mai multe decat cele "
                                     "%4 pe care le poate avea un nume."),
                        {file, key, std::to_string(m.found), std::to_string(m.count)});
    }
    // A problem value outside the cases above yields only the printable file name.
    return file;
}

}  // namespace tuner
