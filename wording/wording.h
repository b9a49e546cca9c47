#pragma once
// The records of the computation in words: why an analysis, a row of the
// band analysis, a coverage map, a design file or a design search failed.
// The core returns records only; the window and the command line word them
// here, through their translator, so that both say the same in the same
// language. Each function gives a whole sentence (or name) without the
// program's name before it or a line break after it.

#include <optional>
#include <string>

#include "common/fp.h"
#include "coverage/coverage_csv.h"
#include "design/design_file.h"
#include "loads/row.h"
#include "model/analysis.h"
#include "search/search.h"
#include "wording/translator.h"

namespace tuner {

// A step of the analysis as the subject of a sentence: "baleiajul
// condensatoarelor" (the sweep of the capacitors).
std::string stepName(const Translator& tr, AnalysisStep step);

// How a checked operation failed: "o impartire la zero"; without a kind,
// "o eroare de calcul".
std::string floatErrorName(const Translator& tr, std::optional<FloatError::Kind> kind);

// A step that failed and how: "baleiajul condensatoarelor da o impartire la
// zero".
std::string analysisFailureText(const Translator& tr,
                                const std::optional<AnalysisFailure>& failure);

// Why a row of the band analysis has no figures ("" for a row that has
// them), as its table's error column shows it.
std::string rowErrorText(const Translator& tr, const RowAnalysis& row);

// Why `tuner --coverage` wrote no map ("" where it wrote one); the caller
// names the design's file before it.
std::string coverageRefusalText(const Translator& tr, const CoverageOutcome& outcome);

// What is wrong with a design file (reading or saving it), naming the file
// as the message gives it.
std::string designMessageText(const Translator& tr, const DesignMessage& message);

// The band switch's position of a row on the whole winding, no tap, as the
// table's turns column names it: "toata infasurarea, fara priza".
std::string fullWindingText(const Translator& tr);

// What is wrong with the inputs of a design search.
std::string searchMessageText(const Translator& tr, const SearchMessage& message);

}  // namespace tuner
