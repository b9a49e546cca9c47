#pragma once
// The table of loads as text: the default rows, the CSV that `tuner --table`
// prints and the window exports, and the tab-separated copy.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "loads/row.h"
#include "model/design.h"

namespace tuner {

// The centres of the nine HF amateur bands, 160 m to 10 m, each with the
// design's antenna impedance and no line.
std::vector<LoadSpec> defaultLoads(const TunerDesign& design);

// The loads of a document, or the default rows where it has none.
std::vector<LoadSpec> loadsOrDefault(const DesignDocument& document);

// The error column's text for a row ("" for a row that has its figures):
// the caller words the row's record in its own language.
using RowErrorWording = std::function<std::string(const RowAnalysis& row)>;

// A text cell (a name, a cable, an error) as the CSV and the tab-separated
// copy write it, safe in a spreadsheet: every control character (a tab, a
// line break, NUL, an escape, DEL, U+0080..U+009F) a blank, every byte that
// is no UTF-8 U+FFFD; a cell that starts (after blanks) with "=", "+", "-"
// or "@", or with a tab or a carriage return, gets a "'" before it (and, in
// CSV, quotes), so that no spreadsheet runs it as a formula. `separator` ','
// quotes as RFC 4180 where a cell needs it. Numbers never come here.
std::string csvText(std::string_view text, char separator);

// The table as text: a header, then one line per row. `separator` ',' gives
// CSV (RFC 4180 quoting where a field needs it); '\t' gives tab-separated
// text for a spreadsheet. Text cells as csvText writes them.
// Numbers with "." and 10 significant digits; a figure that is not known is
// empty; an infinite SWR is "inf". The first columns are
//   name,frequency_mhz,r_ohm,x_ohm,matched,c1_pf,c2_pf,swr,limit,
//   efficiency_pct,loss_w,vpeak_c1,vpeak_c2,vpeak_c3
// (r_ohm, x_ohm at the tuner; loss_w and the voltages at the power), then
// the antenna's own impedance, the line (cable, length, Z0, velocity
// factor, k1 and k2 of its loss, as the table's columns name them, then its
// loss in dB and W),
// the efficiency without the skin effect, the RMS current and dissipation of
// L1 .. L5, the parts over their ratings, the link turns n4 that match the
// row (`linkTurns[k]` for row k, best first; empty where not given), the
// error text (`errorText` of the row), and last the bandwidths in kHz within SWR 1.5 and 2 (empty
// where the SWR at the setting is above; ">" before a width whose band
// reaches an end of the +-10 % searched), then the turns of L1 .. L5 in
// circuit for the row (its switch position, else `winding`'s own where
// given, else empty). `matched` says whether the lowest
// SWR reaches `swrTarget`.
std::string loadTableText(const std::vector<LoadSpec>& loads, const std::vector<RowAnalysis>& rows,
                          const RowErrorWording& errorText, double powerW, const Ratings& ratings,
                          char separator, const std::vector<std::string>& linkTurns = {},
                          double swrTarget = kDefaultSwrTarget,
                          const TunerDesign* winding = nullptr);

// A number as the CSV writes it: "." and 10 significant digits, "" for NaN,
// "inf" / "-inf".
std::string csvNumber(double v);
// The turns of L1 .. L5 in circuit, "4 3 7 2 0".
std::string turnsText(const std::array<double, 5>& turns);

// The header's column names, in order.
const std::vector<std::string>& loadTableColumns();

// What became of `tuner --table`'s CSV.
struct LoadTableOutcome {
    bool written = true;  // false where the output stream failed
};

// `tuner --table`: the document's loads (or the default rows) analysed and
// printed as CSV at the document's power, against its ratings and its SWR
// target, with the link turns that match each row and each row's error as
// `errorText` words it. The design is taken as the window holds it after
// opening the document (asEntriesShow), so that both give the same figures.
LoadTableOutcome printLoadTable(const DesignDocument& document, const RowErrorWording& errorText,
                                std::ostream& out);

}  // namespace tuner
