/*
 * Writes the load table as text: the default band rows, the escaping of text cells, the column
 * names, one line per row, and the `tuner --table` path from document to stream. printLoadTable
 * normalises the design with asEntriesShow, analyses every load, suggests link turns for the rows
 * whose tuner impedance is known and passes everything to loadTableText. That function calls
 * figuresAt for each row and writes the cells in the order of loadTableColumns. The order is
 * shared: a cell added or dropped in loadTableText shifts every later column against the header.
 */
#include "loads/table.h"

#include "common/number_text.h"
#include "common/printable.h"
#include "coverage/link.h"

#include <cmath>
#include <ostream>
#include <string_view>

#include "loads/engine.h"
#include "model/entries.h"

namespace tuner {

namespace {

struct Band {
    const char* name;
    double centreMhz;
};
// Nine bands, each taken at one centre frequency in MHz.
constexpr Band kBands[] = {
    {"160 m", 1.9},   {"80 m", 3.65},   {"40 m", 7.1},   {"30 m", 10.125}, {"20 m", 14.175},
    {"17 m", 18.118}, {"15 m", 21.225}, {"12 m", 24.94}, {"10 m", 28.5},
};

}  // namespace

std::string csvNumber(double v) {
    // An unknown figure is an empty cell.
    if (std::isnan(v)) return "";
    return numberText(v, 10);
}

namespace {

std::string number(double v) {
    return csvNumber(v);
}

std::string field(const std::string& text, char separator) {
    return csvText(text, separator);
}

}  // namespace

// Works on whole UTF-8 characters, so a multi-byte character is copied or blanked as one.
std::string csvText(std::string_view text, char separator) {
    // Every control character (C0, DEL, C1) a blank, every byte that is no
    // UTF-8 the replacement character, as a design file saves it.
    std::string clean;
    clean.reserve(text.size());
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t length = characterLength(rest);
        // A length of zero marks a byte that starts no character; it becomes U+FFFD and only that
        // one byte is skipped before reading on.
        if (length == 0) {
            clean += "\xEF\xBF\xBD";
            rest.remove_prefix(1);
            continue;
        }
        if (isControl(rest.substr(0, length)))
            clean += ' ';
        else
            clean.append(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    // A spreadsheet takes a cell that starts with one of these (after
    // blanks, or a tab or carriage return) for a formula: a quote before it
    // makes it text.
    const std::size_t first = clean.find_first_not_of(' ');
    // The tab and carriage-return test reads the raw text, because cleaning has already turned
    // them into blanks. Example: "\t5" cleans to " 5", counts as a formula and becomes "' 5".
    const bool formula = (!text.empty() && (text[0] == '\t' || text[0] == '\r')) ||
                         (first != std::string::npos &&
                          std::string_view("=+-@").find(clean[first]) != std::string_view::npos);
    if (formula) clean.insert(clean.begin(), '\'');
    // Tab-separated text gets no quotes, only the leading "'".
    if (separator != ',') return clean;
    // Line breaks are blanks by now, so only a comma, a quote or a formula mark needs quotes.
    if (!formula && clean.find_first_of(",\"") == std::string::npos) return clean;
    std::string quoted = "\"";
    for (char c : clean) {
        // A quote is doubled inside the quotes: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::vector<LoadSpec> defaultLoads(const TunerDesign& design) {
    std::vector<LoadSpec> loads;
    for (const Band& b : kBands) {
        LoadSpec load;
        load.name = b.name;
        load.frequencyMhz = b.centreMhz;
        load.antennaR = design.antennaR;
        load.antennaX = design.antennaX;
        loads.push_back(std::move(load));
    }
    return loads;
}

std::vector<LoadSpec> loadsOrDefault(const DesignDocument& document) {
    // A document's own loads are used as they stand, never mixed with the defaults.
    return document.loads.empty() ? defaultLoads(document.design) : document.loads;
}

std::string turnsText(const std::array<double, 5>& turns) {
    std::string text;
    // Uses csvNumber, so a NaN turn count leaves an empty spot between blanks.
    for (double t : turns) {
        if (!text.empty()) text += ' ';
        text += csvNumber(t);
    }
    return text;
}

const std::vector<std::string>& loadTableColumns() {
    // The header and the cells pushed by loadTableText must keep this same order and count.
    static const std::vector<std::string> columns = {
        "name",
        "frequency_mhz",
        "r_ohm",
        "x_ohm",
        "matched",
        "c1_pf",
        "c2_pf",
        "swr",
        "limit",
        "efficiency_pct",
        "loss_w",
        "vpeak_c1",
        "vpeak_c2",
        "vpeak_c3",
        "antenna_r_ohm",
        "antenna_x_ohm",
        "line",
        "line_length_m",
        "line_z0_ohm",
        "line_vf",
        "line_k1",
        "line_k2",
        "line_loss_db",
        "line_loss_w",
        "efficiency_dc_pct",
        "irms_l1",
        "irms_l2",
        "irms_l3",
        "irms_l4",
        "irms_l5",
        "loss_l1_w",
        "loss_l2_w",
        "loss_l3_w",
        "loss_l4_w",
        "loss_l5_w",
        "over",
        "link_turns",
        "error",
        "bandwidth_1_5_khz",
        "bandwidth_2_khz",
        "turns",
    };
    return columns;
}

std::string loadTableText(const std::vector<LoadSpec>& loads, const std::vector<RowAnalysis>& rows,
                          const RowErrorWording& errorText, double powerW, const Ratings& ratings,
                          char separator, const std::vector<std::string>& linkTurns,
                          double swrTarget, const TunerDesign* winding) {
    std::string out;
    const std::vector<std::string>& columns = loadTableColumns();
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k > 0) out += separator;
        out += columns[k];
    }
    out += '\n';
    // Writes only as many lines as the shorter of loads and rows.
    for (std::size_t k = 0; k < loads.size() && k < rows.size(); ++k) {
        const LoadSpec& load = loads[k];
        const RowAnalysis& row = rows[k];
        const RowFigures f = figuresAt(row, powerW, ratings, swrTarget);
        // matched, limit and the bandwidths need a solved setting; without one they are left
        // empty.
        const bool known = row.ok() && row.match.has_value();
        // The impedance at the tuner is known once the line is through.
        const bool atTunerKnown =
            row.ok() || row.error == RowError::Analysis || row.error == RowError::NoSetting;
        std::vector<std::string> cells;
        cells.reserve(columns.size());
        cells.push_back(field(load.name, separator));
        cells.push_back(number(load.frequencyMhz));
        cells.push_back(atTunerKnown ? number(row.atTuner.real()) : "");
        cells.push_back(atTunerKnown ? number(row.atTuner.imag()) : "");
        cells.push_back(known ? (f.matched ? "yes" : "no") : "");
        cells.push_back(number(f.c1Pf));
        cells.push_back(number(f.c2Pf));
        cells.push_back(number(f.swr));
        cells.push_back(known ? limitText(f.limit) : "");
        cells.push_back(number(f.efficiencyPct));
        cells.push_back(number(f.tunerLossW));
        for (double v : f.peakVolts) cells.push_back(number(v));
        cells.push_back(number(load.antennaR));
        cells.push_back(number(load.antennaX));
        if (load.line) {
            // A line with no cable name is written as "alta".
            cells.push_back(field(load.line->cable.empty() ? "alta" : load.line->cable, separator));
            cells.push_back(number(load.line->lengthM));
            for (const double v : {load.line->impedanceOhm, load.line->velocityFactor,
                                   load.line->lossK1, load.line->lossK2})
                cells.push_back(number(v));
        } else {
            // Six empty cells, for cable through k2, keep the later columns aligned.
            cells.insert(cells.end(), 6, std::string());
        }
        cells.push_back(number(f.lineLossDb));
        cells.push_back(number(f.lineLossW));
        cells.push_back(number(f.efficiencyDcPct));
        for (double v : f.coilAmps) cells.push_back(number(v));
        for (double v : f.coilWatts) cells.push_back(number(v));
        cells.push_back(overText(f.over));
        // Rows past the end of linkTurns get an empty cell.
        cells.push_back(k < linkTurns.size() ? linkTurns[k] : "");
        // Without an errorText function the error cell is empty.
        cells.push_back(field(errorText ? errorText(row) : std::string(), separator));
        for (const Bandwidth& b : {row.bandwidth1_5, row.bandwidth2}) {
            std::string width = known && b.exists ? number(b.kHz()) : std::string();
            // A band that reaches an end of the span is wider than shown.
            if (!width.empty() && (b.openLow || b.openHigh)) width.insert(width.begin(), '>');
            cells.push_back(std::move(width));
        }
        // The row's own switch position comes first, then the winding's turns where given, else an
        // empty cell.
        if (load.turns) {
            cells.push_back(turnsText(*load.turns));
        } else if (winding != nullptr) {
            std::array<double, 5> own{};
            for (std::size_t c = 0; c < own.size(); ++c) own[c] = winding->coils[c].turns;
            cells.push_back(turnsText(own));
        } else {
            cells.push_back("");
        }
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) out += separator;
            out += cells[c];
        }
        out += '\n';
    }
    return out;
}

LoadTableOutcome printLoadTable(const DesignDocument& given, const RowErrorWording& errorText,
                                std::ostream& out) {
    // The design as the window computes it after opening the same file.
    DesignDocument document = given;
    // Works on a copy, so the caller's document is left as given.
    document.design = asEntriesShow(given.design);
    const std::vector<LoadSpec> loads = loadsOrDefault(document);
    const std::vector<RowAnalysis> rows = analyzeRows(document.design, loads);
    // The link turns that match each row, for the loads as the tuner sees
    // them (a row whose line could not be computed has none).
    std::vector<LinkLoad> linkLoads;
    std::vector<std::size_t> linkRowOf;
    for (std::size_t k = 0; k < loads.size() && k < rows.size(); ++k) {
        const RowAnalysis& row = rows[k];
        // The same rule as atTunerKnown: skips only the rows whose impedance at the tuner was
        // never set.
        if (!(row.ok() || row.error == RowError::Analysis || row.error == RowError::NoSetting))
            continue;
        linkLoads.push_back({loads[k].frequencyMhz, row.atTuner.real(), row.atTuner.imag(),
                             antennaOf(loads[k]), loads[k].turns});
        // Maps each link load back to its row, since skipped rows leave gaps.
        linkRowOf.push_back(k);
    }
    // Sized to every load, so rows without a suggestion keep an empty cell.
    std::vector<std::string> linkTurns(loads.size());
    CoverageOptions options;
    options.swrTarget = document.swrTarget;
    const LinkSuggestion suggestion = suggestLinkTurns(document.design, linkLoads, {}, {}, options);
    // suggestion.rows[i] is taken as the answer for linkLoads[i].
    for (std::size_t i = 0; i < suggestion.rows.size() && i < linkRowOf.size(); ++i)
        linkTurns[linkRowOf[i]] = linkTurnsText(suggestion.rows[i]);
    out << loadTableText(loads, rows, errorText, document.powerW, document.ratings, ',', linkTurns,
                         document.swrTarget, &document.design);
    out.flush();
    // written is false where the stream failed on writing or flushing.
    return {static_cast<bool>(out)};
}

}  // namespace tuner
