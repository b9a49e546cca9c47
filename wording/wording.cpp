/*
 * Turns the computation's failure records into translated sentences. Each function switches on a
 * record's kind and picks a message through the translator. The messages with numbers then have
 * them put in through fill. analysisFailureText joins stepName and floatErrorName into one
 * sentence, which rowErrorText and coverageRefusalText each reuse for their Analysis case.
 * wholeNumber writes the counts that search messages quote, so that no locale changes their
 * digits.
 */
#include "wording/wording.h"

#include <charconv>

#include "model/design.h"
#include "model/limits.h"

namespace tuner {

namespace {

// A count as a whole number, rounded, in plain digits whatever the locale.
std::string wholeNumber(double value) {
    // With fixed format and no decimals, the largest finite double needs a little over 300 digits
    // plus a sign, so 400 chars hold any of them.
    char buffer[400];
    // Precision 0 rounds to a whole number: 1234.6 gives "1235".
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    // If to_chars reports an error, roundTripText gives the text instead, so the caller always
    // gets a string.
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : roundTripText(value);
}

}  // namespace

std::string stepName(const Translator& tr, AnalysisStep step) {
    // Done, and any value no case names, leaves the switch and gets the generic "analiza".
    switch (step) {
        case AnalysisStep::Geometry:
            return tr.translate("Analysis", "geometria");
        case AnalysisStep::SelfInductances:
            return tr.translate("Analysis", "inductantele proprii");
        case AnalysisStep::MutualInductances:
            return tr.translate("Analysis", "inductantele mutuale");
        case AnalysisStep::OperatingPoint:
            return tr.translate("Analysis", "punctul de lucru");
        case AnalysisStep::WindingResistances:
            return tr.translate("Analysis", "rezistentele bobinelor");
        case AnalysisStep::Sweep:
            return tr.translate("Analysis", "baleiajul condensatoarelor");
        case AnalysisStep::Match:
            return tr.translate("Analysis", "adaptarea");
        case AnalysisStep::Done:
            break;
    }
    // analysisFailureText passes Done when there is no failure, so this generic name also serves a
    // failure that was never recorded.
    return tr.translate("Analysis", "analiza");
}

std::string floatErrorName(const Translator& tr, std::optional<FloatError::Kind> kind) {
    // An absent kind means the step failed without a recorded floating-point cause.
    if (!kind) return tr.translate("Analysis", "o eroare de calcul");
    switch (*kind) {
        case FloatError::Kind::DivisionByZero:
            return tr.translate("Analysis", "o impartire la zero");
        case FloatError::Kind::Overflow:
            return tr.translate("Analysis", "o depasire a domeniului numerelor");
        case FloatError::Kind::Invalid:
            // Invalid shares the final return with any value no case names.
            break;
    }
    return tr.translate("Analysis", "o operatie invalida");
}

std::string analysisFailureText(const Translator& tr,
                                const std::optional<AnalysisFailure>& failure) {
    // Without a failure, both parts fall back to their generic wording: stepName(Done) and
    // floatErrorName(nullopt) give "analiza da o eroare de calcul".
    return fill(tr.translate("Analysis", "%1 da %2"),
                {stepName(tr, failure ? failure->step : AnalysisStep::Done),
                 floatErrorName(tr, failure ? std::optional(failure->error) : std::nullopt)});
}

std::string rowErrorText(const Translator& tr, const RowAnalysis& row) {
    switch (row.error) {
        case RowError::None:
            // An empty string marks a row with figures, so the table's error column stays blank.
            return {};
        case RowError::BadLoad:
            return tr.translate("LoadRows", "Frecventa trebuie sa fie peste zero, R si X finite");
        case RowError::SwitchPosition:
            return tr.translate("LoadRows",
                                "Pozitia comutatorului (Spire comutate) are mai multe spire decat "
                                "infasurarea");
        case RowError::BadLine:
            return tr.translate("LoadRows",
                                "Linie: Z0 peste zero, factor de viteza intre 0 si 1, lungime si "
                                "pierderi nenegative");
        case RowError::ImpedanceNotFinite:
            return tr.translate("LoadRows", "Linia face impedanta la acordor infinita");
        case RowError::NoSetting:
            return tr.translate("LoadRows", "Nicio setare a condensatoarelor nu se poate rezolva");
        case RowError::Analysis:
            // An Analysis error, and any value no case names, is worded from the row's recorded
            // failure below.
            break;
    }
    return fill(tr.translate("LoadRows", "Analiza se opreste: %1"),
                {analysisFailureText(tr, row.failure)});
}

std::string coverageRefusalText(const Translator& tr, const CoverageOutcome& outcome) {
    switch (outcome.refusal) {
        case CoverageRefusal::FrequencyOutOfRange:
            // The refused frequency is written by roundTripText, while the allowed bounds come
            // from kFrequencyMhzRange through limitNumberText.
            return fill(
                tr.translate("Coverage", "frecventa de %1 MHz nu este intre %2 si %3 MHz"),
                {roundTripText(outcome.frequencyMhz), limitNumberText(kFrequencyMhzRange.low),
                 limitNumberText(kFrequencyMhzRange.high)});
        case CoverageRefusal::Analysis:
            return fill(
                tr.translate("Coverage", "proiectul nu poate fi calculat la %1 MHz: %2"),
                {roundTripText(outcome.frequencyMhz), analysisFailureText(tr, outcome.failure)});
        case CoverageRefusal::Stopped:
            return tr.translate("Coverage", "harta nu a putut fi calculata");
        case CoverageRefusal::NotWritten:
            return tr.translate("Coverage", "harta nu a putut fi scrisa");
        // None, or any value no case names, returns an empty string, so the caller can tell that a
        // map was written.
        case CoverageRefusal::None:
            break;
    }
    return {};
}

std::string fullWindingText(const Translator& tr) {
    return tr.translate("LoadTable", "toata infasurarea, fara priza");
}

std::string searchMessageText(const Translator& tr, const SearchMessage& m) {
    // Built once because most messages name the coil as "L" followed by this number.
    const std::string coil = std::to_string(m.coil);
    switch (m.problem) {
        case SearchProblem::NoRows:
            return tr.translate("DesignSearch", "Tabelul nu are niciun rand de proiectat");
        case SearchProblem::CoilRange:
            return fill(tr.translate("DesignSearch",
                                     "L%1: capetele trebuie sa fie spire intregi sau jumatati, "
                                     "iar \"De la\" cel mult \"Pana la\""),
                        {coil});
        case SearchProblem::CoilStep:
            return fill(tr.translate("DesignSearch", "L%1: pasul trebuie sa fie 1 sau 0.5 spire"),
                        {coil});
        case SearchProblem::CoilTurns:
            return fill(
                tr.translate("DesignSearch", "L%1: domeniul coboara sub o jumatate de spira"),
                {coil});
        case SearchProblem::NoPitch:
            return fill(tr.translate("DesignSearch",
                                     "L%1: spirele variaza, dar spirele sau lungimea din "
                                     "fereastra principala nu dau pasul infasurarii"),
                        {coil});
        case SearchProblem::TooManyTaps:
            // Count and limit go through wholeNumber, so they show as rounded whole numbers in
            // plain digits.
            return fill(tr.translate("DesignSearch",
                                     "Prea multe pozitii ale comutatorului pe rand: %1 (cel mult "
                                     "%2); comutati mai putine bobine sau ingustati domeniile "
                                     "lor"),
                        {wholeNumber(m.count), wholeNumber(m.limit)});
        case SearchProblem::TooLarge:
            return fill(tr.translate("DesignSearch",
                                     "Cautarea este prea mare: %1 decizii (cel mult %2); "
                                     "ingustati domeniile"),
                        {wholeNumber(m.count), wholeNumber(m.limit)});
        case SearchProblem::CapacitorRange:
            // The capacitor index is shown one higher, so index 0 reads as "Varianta de
            // condensatoare 1".
            return fill(tr.translate("DesignSearch",
                                     "Varianta de condensatoare %1: un capat nu este finit sau nu "
                                     "este peste zero"),
                        {std::to_string(m.capacitor + 1)});
        case SearchProblem::RangeMargin:
            // Here limit is the top of the allowed margin, shown as a percentage: a limit of 50
            // reads "de la 0 la 50 %".
            return fill(
                tr.translate("DesignSearch", "Marja domeniului condensatoarelor: de la 0 la %1 %"),
                {wholeNumber(m.limit)});
    }
    // Reached only for a problem value that no case names, which gives an empty message.
    return {};
}

}  // namespace tuner
