#pragma once
// The design file (.tuner): a UTF-8 JSON object holding a tuner, the power
// into it and the workbench's loads, in the units the entries show.
//
//   {
//     "antenna-tuner": 1,
//     "coils": {"turns": [5 numbers], "diameter_mm": [5], "length_mm": [5]},
//     "frequency_mhz": 14.25,
//     "c1_pf": [lower end, upper end], "c2_pf": [lower end, upper end],
//     "antenna_ohm": [R, X],
//     "power_w": 100,
//     "loads": [{"name": "...", "frequency_mhz": 7.1, "antenna_ohm": [R, X],
//                "line": {"cable": "RG-213", "impedance_ohm": 50,
//                         "velocity_factor": 0.66, "length_m": 20,
//                         "loss_db_per_100m": [k1, k2]}}]
//   }
//
// "power_w" and "loads" may be left out (100 W, no loads), as may a load's
// "line" and a line's "cable"; every other key shown is required. Keys this
// version does not know are ignored. The window's ties hold whatever the
// file says: a design is read and written with them applied.
//
// Reading never throws: it gives the document or a message saying what is
// wrong and where. The messages are records, so that the window can word
// them in its own language; englishText() words them for the command line.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/design.h"

namespace tuner {

// The format's version this program writes, and the newest it reads.
constexpr int kDesignFormatVersion = 1;
// Larger files are refused unread.
constexpr std::size_t kMaxDesignFileBytes = std::size_t{1} << 20;

enum class DesignProblem {
    Unreadable,    // the file cannot be opened or read; detail: the system's reason
    TooLarge,      // over kMaxDesignFileBytes
    Syntax,        // not JSON: line and column of the fault; detail: the parser's words
    NotAnObject,   // JSON, but not an object
    MissingKey,    // key: the required key that is absent
    WrongType,     // key: holds another kind of value than `expected`
    WrongLength,   // key: an array of `found` values where `count` are needed
    NotFinite,     // a number beyond double range: its key where known, else its line,
                   // column and text (detail)
    OutOfRange,    // key: a number outside `expected`'s range
    NewerVersion,  // the file's version (`found`) is newer than kDesignFormatVersion
    WriteFailed,   // saving failed; detail: the system's reason
};

enum class DesignExpected {
    None,
    Number,
    Version,  // a whole number from 1
    Text,     // a JSON string
    Object,
    Array,        // of objects
    Numbers,      // an array of `count` numbers
    Positive,     // a number > 0
    NonNegative,  // a number >= 0
    Fraction,     // a number > 0 and <= 1
};

struct DesignMessage {
    DesignProblem problem = DesignProblem::Unreadable;
    std::string file;  // as given for messages
    std::string key;   // "frequency_mhz", "coils.turns[2]", "loads[0].line.length_m"
    std::size_t line = 0, column = 0;  // Syntax: from 1, column in bytes
    DesignExpected expected = DesignExpected::None;
    std::size_t count = 0;  // WrongType/WrongLength of Numbers: how many
    long long found = 0;    // WrongLength: how many there are; NewerVersion: the version
    std::string detail;

    friend bool operator==(const DesignMessage&, const DesignMessage&) = default;
};

// "FILE: what is wrong", in English.
std::string englishText(const DesignMessage& message);

struct DesignRead {
    std::optional<DesignDocument> document;  // set when the text was a good design
    DesignMessage message;                   // what is wrong, when it was not

    bool ok() const { return document.has_value(); }
};

// A design from the text of a file; `fileName` names it in the message.
DesignRead parseDesign(std::string_view text, std::string_view fileName);
// The same from a file, its path naming it in the message.
DesignRead readDesignFile(const std::filesystem::path& path);

// The document as the text of a design file, ties applied, every number in
// its shortest text that reads back exactly. Throws std::invalid_argument
// naming the key where a number is not finite (a file could not hold it).
std::string writeDesign(const DesignDocument& document);

// Writes the document to `path` atomically: a temporary file in the same
// folder, flushed to the disk, then renamed over `path`, so that a crash or
// a full disk leaves the old file whole. An existing file keeps its
// permissions. Returns the message of a failure (WriteFailed, or NotFinite
// naming the key), or nothing.
std::optional<DesignMessage> saveDesignFile(const std::filesystem::path& path,
                                            const DesignDocument& document);

}  // namespace tuner
