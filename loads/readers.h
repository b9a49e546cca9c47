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
};

struct ReadError {
    ReadErrorKind kind = ReadErrorKind::None;
    int line = 0;         // 1 for the first line; 0 for the whole text
    int column = 0;       // the value's place on the line, 1 for the first; 0 for none
    std::string found;    // the text at fault, printable, cut to 40 characters
    int systemError = 0;  // Unreadable: the system's error number
};

struct ReadResult {
    std::vector<LoadSpec> rows;
    ReadError error;
    bool ok() const { return error.kind == ReadErrorKind::None; }
};

constexpr std::size_t kMaxReadBytes = 16u << 20;
// As many as a design may hold.
constexpr std::size_t kMaxReadRows = kMaxLoads;

// Lines of tab-separated values: name, frequency in MHz, R and X in ohm (the
// name may be left out: f, R, X). A first line whose numbers do not read is a
// header and is skipped; blank lines are skipped. A value may use a decimal
// comma.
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
