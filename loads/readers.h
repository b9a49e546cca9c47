#pragma once
// Loads from outside: rows pasted from a spreadsheet, an antenna analyzer's
// CSV export, and a Touchstone one-port (.s1p) file. Each reader takes the
// whole text and returns every row, or the first thing wrong with it (and
// no rows): a bad file adds nothing. Every row lies within the limits of
// model/limits.h: a frequency from 0.01 to 1000 MHz, R from 0 to 1e6 ohm,
// X within +-1e6 ohm.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/design.h"
#include "model/limits.h"

namespace tuner {

enum class ReadErrorKind {
    None,
    TooLarge,     // more than kMaxReadBytes
    TooManyRows,  // more than kMaxReadRows
    NoRows,       // nothing but blank lines, comments or a header
    FieldCount,   // a line with too few (or, in .s1p, too many) values
    NotANumber,   // a value that is no number
    NotFinite,    // a value, or the impedance it gives, that is not finite
    FrequencyNotPositive,
    FrequencyOutOfRange,  // above 0, but outside kFrequencyMhzRange
    NegativeResistance,   // R below 0 ohm (found: R); an analyzer reads that from noise
                          // near 0 ohm, and no load gives power back
    ImpedanceOutOfRange,  // R or X beyond 1e6 ohm (found: the value)
    NoColumns,            // a CSV header without frequency, R and X columns
    BadOption,            // a Touchstone option line with a word it does not know
    NotOnePort,           // Touchstone data of another kind than one-port S, Z or Y
    BadKeyword,           // a Touchstone 2 keyword this reader does not know
    NotAFile,             // readLoadFile: a folder, a pipe, a device or a socket, not opened
    Unreadable,           // readLoadFile: the file cannot be opened or read (systemError)
    // Pasted rows read by their header:
    OutOfRange,    // a value of the line or the switch position outside `range`
    UnknownCable,  // a line that is no known cable, "fara" / "none" or "alta" / "other"
    NoLength,      // a line named without its length
    LineTooLossy,  // a line losing more than kMaxLineLossDb, matched, at its load's frequency
    BadTurns,      // a switch position that is not five numbers of turns
    NameTooLong,   // a name of more than kMaxNameCharacters characters
};

struct ReadError {
    ReadErrorKind kind = ReadErrorKind::None;
    int line = 0;         // 1 for the first line; 0 for the whole text
    int column = 0;       // the value's place on the line, 1 for the first; 0 for none
    std::string found;    // the text at fault, printable, cut to 40 characters
    int systemError = 0;  // Unreadable: the system's error number
    ValueRange range{};   // OutOfRange: the limits the value must keep
};

// A column of pasted rows that was not read: its place (1 for the first) and
// its header's text (printable, cut to 40 characters; empty without a header).
struct IgnoredColumn {
    int column = 0;
    std::string header;
    friend bool operator==(const IgnoredColumn&, const IgnoredColumn&) = default;
};

struct ReadResult {
    std::vector<LoadSpec> rows;
    ReadError error;
    // Pasted rows: the columns that hold something and were not read.
    std::vector<IgnoredColumn> ignored;
    bool ok() const { return error.kind == ReadErrorKind::None; }
};

constexpr std::size_t kMaxReadBytes = 16u << 20;
// As many as a design may hold.
constexpr std::size_t kMaxReadRows = kMaxLoads;

// What a header of pasted rows names: a column of the band table that is
// read (an input), one that the table computes (a figure, not read), or none.
enum class PastedColumn {
    Name,
    Frequency,
    AntennaR,
    AntennaX,
    Line,
    LineLength,
    LineZ0,
    LineVf,
    LineK1,
    LineK2,
    Turns,
    Figure,
    Unknown
};
// A header as the window's copy writes it (the CSV's keys, "antenna_r_ohm"),
// the table's headers in Romanian and English ("R antena (ohm)",
// "R antenna (ohm)") and the usual short names ("f", "R", "X", "freq"), in any
// case. A frequency's header may name its unit ("f (kHz)"): `toMhz` takes it.
PastedColumn pastedColumnOf(std::string_view header, double* toMhz = nullptr);

// Lines of tab-separated values. A first line that names the frequency, R
// and X columns is a header: every column of the table it names is read by
// it (name, frequency, antenna R and X, the line: its cable ("fara" / "none",
// a known cable, "alta" / "other"), length, Z0, velocity factor, k1, k2, and
// the switch position), the figures the table computes are skipped, and
// every other column that holds something is listed in `ignored`. Without
// such a header the values are name, frequency in MHz, R and X in ohm (the
// name may be left out: f, R, X); a first line whose numbers do not read is
// a title and is skipped, and further columns that hold something are
// listed in `ignored`. Blank lines are skipped. A value may use a decimal
// comma. Every value is held to model/limits.h, as a design file's.
ReadResult readPastedRows(std::string_view text);

// An antenna analyzer's export: one point per line, values separated by
// commas or semicolons (a decimal comma with semicolons). A header names the
// columns: the frequency ("freq", "frequency", "f"; the unit in the name,
// "(Hz)", "kHz", "MHz", "GHz"; MHz without one), R ("r", "rs", "resistance")
// and X ("x", "xs", "reactance"). Without a header the first three columns
// are frequency in MHz, R and X. Lines starting with '#', '!' or '//' are
// comments. Rows are named `prefix` and the frequency.
ReadResult readAnalyzerCsv(std::string_view text, std::string_view prefix);

// A Touchstone one-port: the option line "# <Hz|kHz|MHz|GHz> <S|Z|Y> <RI|MA|DB>
// R <ohm>" (defaults GHz S MA R 50), '!' comments, then frequency and two
// values per line. S is turned into an impedance with the file's reference
// resistance, as are the normalised Z and Y. Version 2 files ([Version],
// [Number of Ports] 1, [Network Data], [End]) are read as well.
ReadResult readTouchstone(std::string_view text, std::string_view prefix);

// The loads of a file to import: a Touchstone file where its name ends in
// ".s1p" (in any case), an analyzer's CSV otherwise, the rows named after the
// file's name without its last extension. What is not a regular file (a
// folder, a pipe, a device) is refused without being opened, and a file over
// kMaxReadBytes without being read.
ReadResult readLoadFile(const std::filesystem::path& path);

// The text of a row's name for an imported point: "prefix 14.2 MHz", the prefix
// cut where the whole would have more than kMaxNameCharacters characters.
std::string importedRowName(std::string_view prefix, double frequencyMhz);

// A short English description, for logs and tests; the window shows its own.
std::string describeReadError(const ReadError& error);

}  // namespace tuner
