/*
 * Turns a design-file message into one Romanian sentence for the user, translated through tr. It
 * first words what value the key should have, then picks the sentence for the problem and fills in
 * the file, key, position, count or detail the message carries.
 */
#include "app/design_messages.h"

namespace tuner {

namespace {

// Passes the length explicitly, so the whole std::string is converted as UTF-8, embedded null
// bytes included.
QString utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString DesignMessages::text(const DesignMessage& m) {
    const QString file = utf8(m.file);
    const QString key = utf8(m.key);
    QString expected;
    // The expected phrase is built for every problem, but only WrongType, OutOfRange and
    // WrongLength put it in their sentence. Numbers takes its count, so a count of 2 gives "o
    // lista de 2 numere".
    switch (m.expected) {
        case DesignExpected::Number:
            expected = tr("un numar");
            break;
        case DesignExpected::Version:
            expected = tr("un numar intreg de la 1 (versiunea formatului)");
            break;
        case DesignExpected::Text:
            expected = tr("un text intre ghilimele");
            break;
        case DesignExpected::Object:
            expected = tr("un obiect ({...})");
            break;
        case DesignExpected::Array:
            expected = tr("o lista ([...])");
            break;
        case DesignExpected::Numbers:
            expected = tr("o lista de %1 numere").arg(m.count);
            break;
        case DesignExpected::Positive:
            expected = tr("un numar mai mare decat 0");
            break;
        case DesignExpected::NonNegative:
            expected = tr("un numar de cel putin 0");
            break;
        case DesignExpected::Fraction:
            expected = tr("un numar mai mare decat 0 si cel mult 1");
            break;
        case DesignExpected::None:
            expected = tr("alta valoare");
            break;
    }
    switch (m.problem) {
        case DesignProblem::Unreadable:
            return tr("Fisierul %1 nu poate fi citit (%2).").arg(file, utf8(m.detail));
        case DesignProblem::TooLarge:
            return tr("Fisierul %1 are peste 1 MiB: este prea mare pentru un proiect.").arg(file);
        case DesignProblem::Syntax:
            return tr("Fisierul %1 nu este JSON valid: linia %2, coloana %3 (%4).")
                .arg(file)
                .arg(m.line)
                .arg(m.column)
                .arg(utf8(m.detail));
        case DesignProblem::NotAnObject:
            return tr("Fisierul %1 nu este un proiect de tuner: nu contine un obiect JSON ({...}).")
                .arg(file);
        case DesignProblem::MissingKey:
            // The two-argument arg fills both markers in one pass, so a "%" in a file name or key
            // is not read as a marker.
            return tr("Fisierul %1: lipseste cheia \"%2\".").arg(file, key);
        case DesignProblem::WrongType:
        case DesignProblem::OutOfRange:
            return tr("Fisierul %1: \"%2\" trebuie sa fie %3.").arg(file, key, expected);
        case DesignProblem::WrongLength:
            return tr("Fisierul %1: \"%2\" trebuie sa fie %3, nu %4 valori.")
                .arg(file, key, expected)
                .arg(m.found);
        // An empty key means a number in the JSON text itself is out of range, so the text's line
        // and column are named. Otherwise it is the key's value that is not finite.
        case DesignProblem::NotFinite:
            if (m.key.empty())
                return tr("Fisierul %1, linia %2, coloana %3: numarul %4 depaseste domeniul "
                          "numerelor.")
                    .arg(file)
                    .arg(m.line)
                    .arg(m.column)
                    .arg(utf8(m.detail));
            return tr("Fisierul %1: \"%2\" nu este un numar finit.").arg(file, key);
        case DesignProblem::NewerVersion:
            return tr("Fisierul %1 este un proiect de versiunea %2, mai noua decat cea pe care o "
                      "citeste programul (%3). Este nevoie de o versiune mai noua a programului.")
                .arg(file)
                .arg(m.found)
                .arg(kDesignFormatVersion);
        case DesignProblem::WriteFailed:
            return tr("Proiectul nu poate fi salvat in %1 (%2).").arg(file, utf8(m.detail));
    }
    // Reached only for a problem value outside the listed cases, and then the file name alone is
    // returned.
    return file;
}

}  // namespace tuner
