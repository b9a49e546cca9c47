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
//     "ratings": {"c1_v": 3000, "c2_v": 2000, "coil_a": 8},
//     "swr_target": 2,
//     "loads": [{"name": "...", "frequency_mhz": 7.1, "antenna_ohm": [R, X],
//                "line": {"cable": "RG-213", "impedance_ohm": 50,
//                         "velocity_factor": 0.66, "length_m": 20,
//                         "loss_db_per_100m": [k1, k2]}}]
//   }
//
// "power_w", "ratings" (and each of its three), "swr_target" and "loads" may
// be left out (100 W, no ratings, 1.5, no loads), as may a load's "line" and
// a line's "cable"; every other key shown is required. Every number lies
// within the limits of model/limits.h, every text (a load's name and antenna,
// a cable) holds at most kMaxNameCharacters characters. Keys this version
// does not know are ignored; a key given twice in one object is refused. The
// window's ties hold whatever the file says: a design is read and written
// with them applied.
//
// Reading never throws: it gives the document or a message saying what is
// wrong and where. The messages are records, so that the window can word
// them in its own language; englishText() words them in English. Whatever a
// message quotes of the file is printable (common/printable.h).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/design.h"
#include "model/limits.h"

namespace tuner {

// The format's version this program writes, and the newest it reads.
constexpr int kDesignFormatVersion = 1;

// The most bytes the writer gives a design within the limits: every number
// in its longest shortest-round-trip text (a sign, 17 digits, a point and a
// three-digit exponent), every text at kMaxNameCharacters characters of the
// longest JSON form (a control character is "\u00XX", six bytes), and the
// keys and punctuation around them, counted with room to spare. A load has 13
// numbers and three texts; the rest of the document (the tuner, the power, the
// ratings, the target and a search space of kMaxCapacitorChoices choices)
// lies far below kDesignHeadBytes.
namespace design_size {
constexpr std::size_t kNumberBytes = 24;
constexpr std::size_t kTextBytes = 2 + 6 * kMaxNameCharacters;
constexpr std::size_t kLoadKeysBytes = 256;
constexpr std::size_t kLoadBytes = kLoadKeysBytes + 13 * kNumberBytes + 3 * kTextBytes;
constexpr std::size_t kDesignHeadBytes = 8192;
constexpr std::size_t kLargestDesign = kDesignHeadBytes + kMaxLoads * kLoadBytes;
}  // namespace design_size

// Larger files are refused unread: the largest design the program writes,
// rounded up to whole MiB, so that whatever it saves it opens again.
constexpr std::size_t kMaxDesignFileMiB = (design_size::kLargestDesign + (1u << 20) - 1) >> 20;
constexpr std::size_t kMaxDesignFileBytes = kMaxDesignFileMiB << 20;

enum class DesignProblem {
    Unreadable,    // the file cannot be opened or read: `fault` says why
    TooLarge,      // over kMaxDesignFileBytes (count: kMaxDesignFileMiB)
    Syntax,        // not JSON: line and column of the fault, `syntax` says what it is
    NotAnObject,   // JSON, but not an object
    MissingKey,    // key: the required key that is absent
    WrongType,     // key: holds another kind of value than `expected`
    WrongLength,   // key: an array of `found` values where `count` are needed
    NotFinite,     // a number beyond double range: its key where known, else its line,
                   // column and text (quoted)
    OutOfRange,    // key: a number outside `expected`'s range (Range: `range`)
    NewerVersion,  // the file's version (`found`) is newer than kDesignFormatVersion
    TooManyLoads,  // "loads" holds `found` loads, more than `count` (kMaxLoads)
    LineTooLossy,  // key: a load's line loses more than `range.high` dB (matched, at
                   // the load's frequency)
    WriteFailed,   // saving failed: `fault` says why
    DuplicateKey,  // key: given a second time in its object, at line and column (the
                   // second), printable
    TextTooLong,   // key: a text of `found` characters, more than `count`
                   // (kMaxNameCharacters)
};

// Why the system would not read or write a file.
enum class FileFault {
    Other,         // `error` is the system's number (0 where unknown), detail its words
    NotFound,      // no such file, or no such folder on the way
    AccessDenied,  // not allowed to read it, to write it or to write in its folder
    IsAFolder,     // a folder where a file is needed
    NotAFile,      // a pipe, a device or a socket: neither read nor replaced
    DiskFull,      // no room left on the disk (or over the user's quota)
    ReadOnlyDisk,  // the file system is mounted read-only
    LinkLoop,      // symbolic links that lead round in a circle
    NameTooLong,   // the name, or the path, is too long
    NotAFolder,    // a part of the path is a file, not a folder
};

// What the JSON reader found wrong.
enum class SyntaxFault {
    Other,        // detail: the parser's words
    EndOfText,    // the text ends before the object does
    Unexpected,   // a token where another is needed (quoted: the token)
    BadWord,      // a word that is not true, false or null (quoted)
    BadNumber,    // a malformed number (quoted)
    BadText,      // a text in quotes with a character or escape JSON forbids
    BadUtf8,      // bytes that are not UTF-8
    NulByte,      // a NUL byte
    AfterTheEnd,  // more text after the object (quoted)
};

enum class DesignExpected {
    None,
    Number,
    Version,  // a whole number from 1
    Text,     // a JSON string
    Object,
    Array,     // of objects
    Numbers,   // an array of `count` numbers
    Positive,  // a number > 0
    Boolean,   // true or false
    Range,     // a number within `range`
};

struct DesignMessage {
    DesignProblem problem = DesignProblem::Unreadable;
    std::string file;  // as given for messages
    std::string key;   // "frequency_mhz", "coils.turns[2]", "loads[0].line.length_m"
    std::size_t line = 0, column = 0;  // Syntax: from 1, column in bytes
    DesignExpected expected = DesignExpected::None;
    ValueRange range;       // Range: the limits; LineTooLossy: 0 .. the most dB
    std::size_t count = 0;  // WrongType/WrongLength of Numbers: how many; TooManyLoads,
                            // TextTooLong, TooLarge: the limit
    long long found = 0;    // WrongLength: how many there are; NewerVersion: the version;
                            // TooManyLoads: how many loads the file holds; TextTooLong:
                            // its characters
    FileFault fault = FileFault::Other;  // Unreadable, WriteFailed
    int error = 0;                       // Unreadable, WriteFailed: errno, where one
    SyntaxFault syntax = SyntaxFault::Other;
    std::string quoted;  // Syntax, NotFinite: the file's text at fault, printable
    std::string detail;  // in English: the parser's or the system's words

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
// The same from a file, its path naming it in the message. What is not a
// regular file (a folder, a pipe, a device) is refused without being read.
DesignRead readDesignFile(const std::filesystem::path& path);

// The document as the text of a design file, ties applied, every number in
// its shortest text that reads back exactly. Throws std::invalid_argument
// naming the key where a number is not finite (a file could not hold it).
std::string writeDesign(const DesignDocument& document);

// Writes the document to `path` atomically: a temporary file in the same
// folder (".NAME.tuner-save-XXXXXXXX", eight lower-case hex digits, locked
// while it is written), flushed to the disk, then renamed over `path`, so
// that a crash or a full disk leaves the old file whole. A symbolic link is
// followed to the file it names (which need not exist yet), and that file is
// written. An existing file keeps its permissions; one the user may not
// write, or one that is not a regular file, is refused, untouched.
// Temporaries of the same target that an earlier save left behind are
// removed where they are provably a save's own: exactly that name, a regular
// file of the user's with one link, no save holding its lock, no larger than
// a design file, and holding the start of what the writer writes (or empty
// for over a minute); anything else of a similar name stays. Returns the
// message of a failure (WriteFailed, or NotFinite naming the key), or
// nothing. A document the reader would refuse (a number beyond the limits, a
// text too long, too many loads) is not saved: its message is returned, as
// reading it would give it, and nothing is written.
std::optional<DesignMessage> saveDesignFile(const std::filesystem::path& path,
                                            const DesignDocument& document);

// Whether a save to `path` could begin: the checks saveDesignFile makes before
// it writes (links, a folder or device in the way, a file the user may not
// write) and a folder the user may write in. WriteFailed where not; a save
// may still fail later (a full disk).
std::optional<DesignMessage> checkSaveTarget(const std::filesystem::path& path);

}  // namespace tuner
