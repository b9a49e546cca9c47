#include "app/files/design_messages.h"

namespace tuner {

namespace {

QString utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString number(double value) {
    return QString::fromStdString(limitNumberText(value));
}

}  // namespace

QString DesignMessages::fileFault(const DesignMessage& m) {
    switch (m.fault) {
        case FileFault::NotFound:
            return tr("nu exista fisierul sau dosarul");
        case FileFault::AccessDenied:
            return tr("acces interzis");
        case FileFault::IsAFolder:
            return tr("este un dosar");
        case FileFault::NotAFile:
            return tr("nu este un fisier obisnuit, ci un canal, un dispozitiv sau un soclu");
        case FileFault::DiskFull:
            return tr("discul este plin");
        case FileFault::ReadOnlyDisk:
            return tr("discul poate fi doar citit");
        case FileFault::LinkLoop:
            return tr("legaturile simbolice se invart in cerc");
        case FileFault::NameTooLong:
            return tr("numele este prea lung");
        case FileFault::NotAFolder:
            return tr("o parte a caii nu este un dosar");
        case FileFault::Other:
            break;
    }
    // The window's own save gives the toolkit's words, already translated.
    if (m.error == 0) return utf8(m.detail);
    return tr("eroarea de sistem %1").arg(m.error);
}

QString DesignMessages::syntaxFault(const DesignMessage& m) {
    const QString quoted =
        m.quoted.empty() ? QString() : QStringLiteral(" \"%1\"").arg(utf8(m.quoted));
    switch (m.syntax) {
        case SyntaxFault::EndOfText:
            return tr("textul se termina inainte de sfarsitul obiectului");
        case SyntaxFault::Unexpected:
            return tr("semn neasteptat aici:") + quoted;
        case SyntaxFault::BadWord:
            return tr("cuvant necunoscut:") + quoted;
        case SyntaxFault::BadNumber:
            return tr("numar scris gresit:") + quoted;
        case SyntaxFault::BadText:
            return tr("text intre ghilimele cu un caracter nepermis:") + quoted;
        case SyntaxFault::BadUtf8:
            return tr("octeti care nu sunt UTF-8:") + quoted;
        case SyntaxFault::NulByte:
            return tr("un octet NUL");
        case SyntaxFault::AfterTheEnd:
            return tr("text dupa sfarsitul obiectului:") + quoted;
        case SyntaxFault::Other:
            break;
    }
    return tr("eroare de sintaxa:") + quoted;
}

QString DesignMessages::text(const DesignMessage& m) {
    const QString file = utf8(m.file);
    const QString key = utf8(m.key);
    QString expected;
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
        case DesignExpected::Boolean:
            expected = tr("true sau false");
            break;
        case DesignExpected::Range:
            expected =
                m.range.lowIncluded
                    ? tr("un numar de la %1 la %2").arg(number(m.range.low), number(m.range.high))
                    : tr("un numar mai mare decat %1 si cel mult %2")
                          .arg(number(m.range.low), number(m.range.high));
            break;
        case DesignExpected::None:
            expected = tr("alta valoare");
            break;
    }
    switch (m.problem) {
        case DesignProblem::Unreadable:
            return tr("Fisierul %1 nu poate fi citit (%2).").arg(file, fileFault(m));
        case DesignProblem::TooLarge:
            return tr("Fisierul %1 are peste 1 MiB: este prea mare pentru un proiect.").arg(file);
        case DesignProblem::Syntax:
            return tr("Fisierul %1 nu este JSON valid: linia %2, coloana %3 (%4).")
                .arg(file)
                .arg(m.line)
                .arg(m.column)
                .arg(syntaxFault(m));
        case DesignProblem::NotAnObject:
            return tr("Fisierul %1 nu este un proiect de tuner: nu contine un obiect JSON ({...}).")
                .arg(file);
        case DesignProblem::MissingKey:
            return tr("Fisierul %1: lipseste cheia \"%2\".").arg(file, key);
        case DesignProblem::WrongType:
        case DesignProblem::OutOfRange:
            return tr("Fisierul %1: \"%2\" trebuie sa fie %3.").arg(file, key, expected);
        case DesignProblem::WrongLength:
            return tr("Fisierul %1: \"%2\" trebuie sa fie %3, nu %4 valori.")
                .arg(file, key, expected)
                .arg(m.found);
        case DesignProblem::NotFinite:
            if (m.key.empty())
                return tr("Fisierul %1, linia %2, coloana %3: numarul %4 depaseste domeniul "
                          "numerelor.")
                    .arg(file)
                    .arg(m.line)
                    .arg(m.column)
                    .arg(utf8(m.quoted));
            return tr("Fisierul %1: \"%2\" nu este un numar finit.").arg(file, key);
        case DesignProblem::NewerVersion:
            return tr("Fisierul %1 este un proiect de versiunea %2, mai noua decat cea pe care o "
                      "citeste programul (%3). Este nevoie de o versiune mai noua a programului.")
                .arg(file)
                .arg(m.found)
                .arg(kDesignFormatVersion);
        case DesignProblem::TooManyLoads:
            return tr("Fisierul %1: \"loads\" are %2 sarcini, mai multe decat cele %3 pe care le "
                      "poate avea un proiect.")
                .arg(file)
                .arg(m.found)
                .arg(m.count);
        case DesignProblem::LineTooLossy:
            return tr("Fisierul %1: linia \"%2\" pierde mai mult de %3 dB la frecventa sarcinii.")
                .arg(file, key, number(m.range.high));
        case DesignProblem::WriteFailed:
            return tr("Proiectul nu poate fi salvat in %1 (%2).").arg(file, fileFault(m));
    }
    return file;
}

}  // namespace tuner
