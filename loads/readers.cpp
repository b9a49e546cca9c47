/*
 * Turns text into load rows (a frequency with the antenna's R and X, and where given a name, a
 * feed line and switch turns) from three sources: tab-separated rows pasted from a spreadsheet, an
 * antenna analyzer's CSV export, and one-port Touchstone files, with readLoadFile choosing between
 * the last two by extension. Each reader splits the text with linesOf, reads the fields of each
 * line, and passes a RowValues through checkRow and addRow into one ReadResult. The first fault
 * ends the read with a ReadError giving the kind, the line, the 1-based column and the quoted
 * text. finished turns an empty read into NoRows and drops the rows of a failed one; oneAntenna
 * names a file's rows after its stem. Pasted rows are mapped by their header (pastedColumnOf,
 * layoutOf) or read by position, while UnreadColumns gathers the columns that held something but
 * were not read, and describeReadError turns an error into its message.
 */
#include "loads/readers.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <optional>
#include <system_error>

#include "common/number_text.h"
#include "common/printable.h"
#include "common/regular_file.h"
#include "loads/cables.h"
#include "loads/table.h"

namespace tuner {

namespace {

// The limit passed to printableText for the text an error quotes from the input.
constexpr std::size_t kShownChars = 40;
// A field longer than this is refused as not a number before it is copied, which also keeps the
// copy within parseNumber's buffer of kLongestNumber + 1 chars.
constexpr std::size_t kLongestNumber = 64;

// Only space, tab, CR and LF count as blanks here; any other whitespace, such as a form feed,
// stays part of the field.
std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string shown(std::string_view s) {
    return printableText(s, kShownChars);
}

// ASCII-only lower case that does not depend on the C locale; bytes outside A to Z, including
// those of UTF-8 letters, pass through unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

// The text split into lines at "\n", "\r\n" or "\r".
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '\n' && text[k] != '\r') continue;
        lines.push_back(text.substr(start, k - start));
        // A CR directly followed by LF is one break, so "a\r\nb" gives two lines and not three
        // with an empty one between them.
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        start = k + 1;
    }
    // A text that ends in a break adds no empty last line, and an empty text gives no lines at
    // all.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Every separator starts a new field, so "a\t\tb" gives three fields with an empty middle one; a
// line without the separator gives one field, so the result is never empty, which readMappedRow
// relies on when it quotes fields.front().
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separator, start);
        if (at == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, at - start));
        start = at + 1;
    }
}

// The words of a line, between blanks and tabs.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
        const std::size_t start = k;
        while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
        // Runs of blanks and tabs give no empty words: "  1  2 " yields "1" and "2".
        if (k > start) out.push_back(line.substr(start, k - start));
    }
    return out;
}

// Fields separated by `separator`, each trimmed and taken out of double
// quotes where it stands in them ("" inside is one quote).
std::vector<std::string> csvFields(std::string_view line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (quoted) {
            if (c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
                field += '"';
                ++k;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && trim(field).empty()) {
            // wasQuoted keeps the quoted text untrimmed when the field ends; anything after the
            // closing quote is appended to it. With ',' as separator, "\"1,5\",50" gives the
            // fields 1,5 and 50.
            quoted = wasQuoted = true;
            field.clear();
        } else if (c == separator) {
            fields.push_back(wasQuoted ? field : std::string(trim(field)));
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    // A line that ends inside an open quote still gives its last field as read so far.
    fields.push_back(wasQuoted ? field : std::string(trim(field)));
    return fields;
}

// NotFinite separates a well-formed number too large for a double from text that is no number, so
// the two get different messages.
enum class Parsed { Ok, NotANumber, NotFinite };

// A decimal number, all of the field: an optional sign, digits with "." (or
// with "," where `decimalComma`), an optional exponent.
Parsed parseNumber(std::string_view field, bool decimalComma, double& value) {
    field = trim(field);
    if (field.empty() || field.size() > kLongestNumber) return Parsed::NotANumber;
    std::array<char, kLongestNumber + 1> buffer{};
    std::size_t n = 0;
    bool sawPoint = false;
    for (char c : field) {
        // With decimalComma, "3,5" is read as 3.5; a second point or comma makes the field
        // NotANumber, so "1.234,5" is refused instead of being taken as a thousands separator.
        if (c == ',' && decimalComma) c = '.';
        if (c == '.') {
            if (sawPoint) return Parsed::NotANumber;
            sawPoint = true;
        }
        buffer[n++] = c;
    }
    const char* first = buffer.data();
    const char* last = buffer.data() + n;
    // from_chars takes no leading '+', so one is skipped here; a lone "+", "+-1" and "++1" are
    // refused.
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-' || *first == '+') return Parsed::NotANumber;
    }
    // Only digits, signs, points and exponents: from_chars would also take
    // "inf", "nan" and hexadecimal forms.
    for (const char* p = first; p != last; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return Parsed::NotANumber;
    }
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // A number beyond a double's range, such as "1e999", is reported by from_chars as out of range
    // with the whole text consumed, and becomes NotFinite.
    if (result.ec == std::errc::result_out_of_range && result.ptr == last) return Parsed::NotFinite;
    // Texts that pass the character check but are no number, such as "1e" or "1-2", leave
    // from_chars stopping before the end and are NotANumber.
    if (result.ec != std::errc() || result.ptr != last) return Parsed::NotANumber;
    return std::isfinite(value) ? Parsed::Ok : Parsed::NotFinite;
}

// A result holding only an error; the quoted text is shortened by shown.
ReadResult failure(ReadErrorKind kind, int line, int column, std::string_view found) {
    ReadResult r;
    r.error = {kind, line, column, shown(found)};
    return r;
}

// Reads one value of a line into `value`, or says what is wrong with it.
std::optional<ReadResult> readValue(std::string_view field, bool decimalComma, int line, int column,
                                    double& value) {
    // Returns nothing on success, so callers write "if (auto bad = readValue(...)) return bad;",
    // the pattern each reader uses; the quoted text is the trimmed field.
    switch (parseNumber(field, decimalComma, value)) {
        case Parsed::Ok:
            return std::nullopt;
        case Parsed::NotANumber:
            return failure(ReadErrorKind::NotANumber, line, column, trim(field));
        case Parsed::NotFinite:
            break;
    }
    return failure(ReadErrorKind::NotFinite, line, column, trim(field));
}

// Lines whose first non-blank text is '#', '!' or "//"; only the CSV reader skips them.
bool isComment(std::string_view line) {
    line = trim(line);
    return line.starts_with('#') || line.starts_with('!') || line.starts_with("//");
}

// A row's values as read, with where each stands on its line.
struct RowValues {
    // The columns are 1-based for messages, 0 meaning no one column; the text views must stay
    // alive while the RowValues is used, so callers point them into the line or into strings that
    // outlive the call.
    double f = 0.0, r = 0.0, x = 0.0;
    int fColumn = 0, rColumn = 0, xColumn = 0;
    std::string_view fText, rText, xText;
};

// The shortest text of a value the reader computed (a Touchstone point's R).
std::string computedText(double v) {
    return numberText(v, 6);
}

// Says what is wrong with a row's frequency and impedance, if anything.
std::optional<ReadResult> checkRow(const RowValues& v, int line) {
    // Written as !(f > 0) so that a NaN frequency is refused too; this check comes first, so f =
    // -1 with R infinite is reported as FrequencyNotPositive.
    if (!(v.f > 0.0)) return failure(ReadErrorKind::FrequencyNotPositive, line, v.fColumn, v.fText);
    // readValue already refuses non-finite text, so this catches values computed afterwards:
    // "1e308" in a GHz column times 1e3 is infinite, passes the check above and is reported here,
    // with no column because any of the three may be at fault.
    if (!std::isfinite(v.f) || !std::isfinite(v.r) || !std::isfinite(v.x))
        return failure(ReadErrorKind::NotFinite, line, 0, "");
    if (!kFrequencyMhzRange.contains(v.f))
        return failure(ReadErrorKind::FrequencyOutOfRange, line, v.fColumn, v.fText);
    // A negative R gets its own kind ahead of the range check, so that its message can say where
    // it usually comes from.
    if (v.r < 0.0) return failure(ReadErrorKind::NegativeResistance, line, v.rColumn, v.rText);
    if (!kResistanceOhmRange.contains(v.r))
        return failure(ReadErrorKind::ImpedanceOutOfRange, line, v.rColumn, v.rText);
    if (!kReactanceOhmRange.contains(v.x))
        return failure(ReadErrorKind::ImpedanceOutOfRange, line, v.xColumn, v.xText);
    return std::nullopt;
}

// A row's name holds at most kMaxNameCharacters characters, as in a design file.
std::optional<ReadResult> checkName(const std::string& name, int line, int column) {
    // The name is measured in characters with characterCount, not in bytes; the limit goes into
    // the error's range for the message.
    if (characterCount(name) <= kMaxNameCharacters) return std::nullopt;
    ReadResult r = failure(ReadErrorKind::NameTooLong, line, column, name);
    r.error.range = {0.0, static_cast<double>(kMaxNameCharacters)};
    return r;
}

// Adds a row with `load`'s name, line and switch position, or says why it
// cannot be added.
std::optional<ReadResult> addRow(ReadResult& into, LoadSpec load, const RowValues& v, int line) {
    // The row's own faults are reported before the row limit, and the limit is checked before the
    // push, so rows never grow beyond kMaxReadRows.
    if (auto bad = checkRow(v, line)) return bad;
    if (into.rows.size() >= kMaxReadRows) return failure(ReadErrorKind::TooManyRows, line, 0, "");
    // Only frequency, R and X are set here; the name, line and turns come in with `load` as the
    // caller filled them.
    load.frequencyMhz = v.f;
    load.antennaR = v.r;
    load.antennaX = v.x;
    into.rows.push_back(std::move(load));
    return std::nullopt;
}

// For readers whose rows carry only a name.
std::optional<ReadResult> addRow(ReadResult& into, std::string name, const RowValues& v, int line) {
    LoadSpec load;
    load.name = std::move(name);
    return addRow(into, std::move(load), v, line);
}

// Every reader ends through here, so a result is either ok with at least one row or an error with
// none; rows read before a fault are never handed back.
ReadResult finished(ReadResult r) {
    if (r.ok() && r.rows.empty()) r.error = {ReadErrorKind::NoRows, 0, 0, ""};
    if (!r.ok()) r.rows.clear();
    return r;
}

// Checked before the text is split, so an oversized text costs no further work.
std::optional<ReadResult> tooLarge(std::string_view text) {
    if (text.size() > kMaxReadBytes) return failure(ReadErrorKind::TooLarge, 0, 0, "");
    return std::nullopt;
}

}  // namespace

namespace {

// The points of one imported sweep are one antenna, named after the file.
ReadResult oneAntenna(ReadResult read, std::string_view prefix) {
    // Run on failed reads too, where there are no rows to name; the file's stem is cut to
    // kMaxNameCharacters characters.
    const std::string antenna = firstCharacters(prefix, kMaxNameCharacters);
    for (LoadSpec& row : read.rows) row.antenna = antenna;
    return read;
}

}  // namespace

// The row's name is the prefix, a blank and the frequency from numberText with 7 digits plus "
// MHz"; an empty prefix gives the frequency and unit alone, with no leading blank.
std::string importedRowName(std::string_view prefix, double frequencyMhz) {
    std::string frequency = numberText(frequencyMhz, 7);
    frequency += " MHz";
    // A long file name is cut: a name holds at most kMaxNameCharacters.
    std::string name = firstCharacters(prefix, kMaxNameCharacters - 1 - frequency.size());
    if (!name.empty()) name += ' ';
    name += frequency;
    return name;
}

namespace {

// The defaults are the positional layout, frequency, R and X in the first three fields with the
// frequency in MHz, used where the first data line has no header.
struct CsvColumns {
    std::size_t f = 0, r = 1, x = 2;
    double toMhz = 1.0;
};

// Expects lower-case text; only the first word is compared, so "freq (mhz)" and "frequency_hz"
// match, while "frequencies" does not.
bool named(const std::string& name, std::initializer_list<std::string_view> names) {
    // The name's first word: letters before a blank, bracket or unit.
    std::string head;
    for (char c : name) {
        if (c == ' ' || c == '(' || c == '[' || c == ',' || c == '_' || c == '/') break;
        head += c;
    }
    for (std::string_view w : names)
        if (head == w) return true;
    return false;
}

double unitOf(const std::string& name) {
    // Looked for in this order: "mhz" also ends in "hz".
    if (name.find("ghz") != std::string::npos) return 1e3;
    if (name.find("mhz") != std::string::npos) return 1.0;
    if (name.find("khz") != std::string::npos) return 1e-3;
    if (name.find("hz") != std::string::npos) return 1e-6;
    // A header with no unit is read as MHz; "freq [khz]" gives 1e-3, so 14200 becomes 14.2 MHz.
    return 1.0;
}

// The first column matching each kind wins, and a column taken as the frequency is not tried as R
// or X; without all three the caller reports NoColumns.
std::optional<CsvColumns> columnsOf(const std::vector<std::string>& header) {
    CsvColumns c;
    bool haveF = false, haveR = false, haveX = false;
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::string name = lowered(trim(header[k]));
        if (!haveF && named(name, {"f", "freq", "frequency", "frequenz", "frecventa"})) {
            c.f = k;
            c.toMhz = unitOf(name);
            haveF = true;
        } else if (!haveR && named(name, {"r", "rs", "resistance", "real", "re"})) {
            c.r = k;
            haveR = true;
        } else if (!haveX && named(name, {"x", "xs", "reactance", "imag", "im"})) {
            c.x = k;
            haveX = true;
        }
    }
    if (!haveF || !haveR || !haveX) return std::nullopt;
    return c;
}

}  // namespace

namespace {

// A header as compared: lower case, blanks trimmed and runs of them one blank.
std::string normalisedHeader(std::string_view header) {
    // "  R   Antenna (Ohm) " becomes "r antenna (ohm)", which matches an entry of kHeaderNames.
    std::string out;
    bool blank = false;
    for (const char c : trim(header)) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += lower(c);
    }
    return out;
}

// One accepted header text, already in normalised form, and the input it names.
struct HeaderName {
    std::string_view text;
    PastedColumn column;
};

// The names each input column goes by: the CSV's key, the table's header in
// Romanian and in English, and the usual short names.
constexpr HeaderName kHeaderNames[] = {
    {"name", PastedColumn::Name},
    {"nume", PastedColumn::Name},
    {"sarcina", PastedColumn::Name},
    {"load", PastedColumn::Name},
    {"antenna_r_ohm", PastedColumn::AntennaR},
    {"r antena (ohm)", PastedColumn::AntennaR},
    {"r antenna (ohm)", PastedColumn::AntennaR},
    {"r antena", PastedColumn::AntennaR},
    {"r antenna", PastedColumn::AntennaR},
    {"r", PastedColumn::AntennaR},
    {"r (ohm)", PastedColumn::AntennaR},
    {"rs", PastedColumn::AntennaR},
    {"resistance", PastedColumn::AntennaR},
    {"rezistenta", PastedColumn::AntennaR},
    {"antenna_x_ohm", PastedColumn::AntennaX},
    {"x antena (ohm)", PastedColumn::AntennaX},
    {"x antenna (ohm)", PastedColumn::AntennaX},
    {"x antena", PastedColumn::AntennaX},
    {"x antenna", PastedColumn::AntennaX},
    {"x", PastedColumn::AntennaX},
    {"x (ohm)", PastedColumn::AntennaX},
    {"xs", PastedColumn::AntennaX},
    {"reactance", PastedColumn::AntennaX},
    {"reactanta", PastedColumn::AntennaX},
    {"line", PastedColumn::Line},
    {"linie", PastedColumn::Line},
    {"cable", PastedColumn::Line},
    {"cablu", PastedColumn::Line},
    {"line_length_m", PastedColumn::LineLength},
    {"lungime (m)", PastedColumn::LineLength},
    {"length (m)", PastedColumn::LineLength},
    {"lungime", PastedColumn::LineLength},
    {"length", PastedColumn::LineLength},
    {"line_z0_ohm", PastedColumn::LineZ0},
    {"z0 (ohm)", PastedColumn::LineZ0},
    {"z0", PastedColumn::LineZ0},
    {"line_vf", PastedColumn::LineVf},
    {"factor de viteza", PastedColumn::LineVf},
    {"velocity factor", PastedColumn::LineVf},
    {"vf", PastedColumn::LineVf},
    {"line_k1", PastedColumn::LineK1},
    {"k1 (db/100 m)", PastedColumn::LineK1},
    {"k1", PastedColumn::LineK1},
    {"line_k2", PastedColumn::LineK2},
    {"k2 (db/100 m)", PastedColumn::LineK2},
    {"k2", PastedColumn::LineK2},
    {"turns", PastedColumn::Turns},
    {"spire comutate", PastedColumn::Turns},
    {"switch turns", PastedColumn::Turns},
};

// `at` is indexed by the enumerator, so every input column must stand before Figure in
// PastedColumn.
constexpr std::size_t kInputColumns = static_cast<std::size_t>(PastedColumn::Figure);

// Where each column of the table stands in pasted rows, from their header.
struct PasteLayout {
    // 0-based field indices; -1 marks an input the header does not name.
    std::array<int, kInputColumns> at{};  // the field of each input, or -1
    double toMhz = 1.0;
    // Sized to the header's fields; it lets UnreadColumns tell ignored columns from those used or
    // computed.
    std::vector<bool> read;  // per field: read, or a figure the table computes

    int of(PastedColumn c) const { return at[static_cast<std::size_t>(c)]; }
};

// The layout a header gives, where it names the frequency, R and X.
std::optional<PasteLayout> layoutOf(const std::vector<std::string_view>& header) {
    PasteLayout l;
    l.at.fill(-1);
    l.read.assign(header.size(), false);
    for (std::size_t k = 0; k < header.size(); ++k) {
        double toMhz = 1.0;
        // Sets toMhz only for a frequency header; other columns leave it at 1.
        const PastedColumn c = pastedColumnOf(header[k], &toMhz);
        // Unknown columns are neither mapped nor marked read, so they are listed as ignored where
        // they hold anything.
        if (c == PastedColumn::Unknown) continue;
        if (c == PastedColumn::Figure) {
            // Figures the table computes are marked read, so they are not reported as ignored, but
            // their values are never used.
            l.read[k] = true;
            continue;
        }
        int& at = l.at[static_cast<std::size_t>(c)];
        if (at >= 0) continue;  // a second column of that name is not read
        at = static_cast<int>(k);
        l.read[k] = true;
        if (c == PastedColumn::Frequency) l.toMhz = toMhz;
    }
    // Without frequency, R and X named, the caller reads the rows by position instead.
    if (l.of(PastedColumn::Frequency) < 0 || l.of(PastedColumn::AntennaR) < 0 ||
        l.of(PastedColumn::AntennaX) < 0)
        return std::nullopt;
    // Without a name column, a first column of another name holds the names
    // ("Banda", "Antena"), as in rows without a header.
    if (l.of(PastedColumn::Name) < 0 && !l.read[0]) {
        l.at[static_cast<std::size_t>(PastedColumn::Name)] = 0;
        l.read[0] = true;
    }
    return l;
}

// The columns not read that hold something (a header or a value).
class UnreadColumns {
  public:
    // Remembers each header's text, so an ignored column can be named in the report.
    void header(const std::vector<std::string_view>& fields) {
        for (std::size_t k = 0; k < fields.size(); ++k) {
            grow(k);
            headers_[k] = std::string(trim(fields[k]));
        }
    }
    void line(const std::vector<std::string_view>& fields, const std::vector<bool>& read,
              std::size_t readUpTo) {
        for (std::size_t k = 0; k < fields.size(); ++k) {
            // With a layout, `read` decides; for positional rows `read` is empty and the fields
            // below readUpTo count as read. A mapped layout passes 0, so fields beyond the
            // header's width count as unread.
            const bool isRead = k < read.size() ? read[k] : k < readUpTo;
            if (isRead || trim(fields[k]).empty()) continue;
            grow(k);
            filled_[k] = true;
        }
    }
    // Columns are reported 1-based with their header; a column with a header but no values is
    // still reported.
    std::vector<IgnoredColumn> ignored(const std::vector<bool>& read) const {
        std::vector<IgnoredColumn> out;
        for (std::size_t k = 0; k < filled_.size(); ++k) {
            if (k < read.size() && read[k]) continue;
            if (filled_[k] || !headers_[k].empty())
                out.push_back({static_cast<int>(k) + 1, shown(headers_[k])});
        }
        return out;
    }

  private:
    // Keeps filled_ and headers_ the same length, so ignored() can index both.
    void grow(std::size_t k) {
        if (k < filled_.size()) return;
        filled_.resize(k + 1, false);
        headers_.resize(k + 1);
    }
    std::vector<bool> filled_;
    std::vector<std::string> headers_;
};

// Exact comparison; callers lower the text first.
bool oneOf(const std::string& text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return text == w; });
}

// Only the case is ignored: "rg-58" finds RG-58, but "RG58" finds nothing.
const CableSpec* cableNamedAnyCase(std::string_view name) {
    const std::string wanted = lowered(name);
    for (const CableSpec& c : knownCables())
        if (lowered(c.name) == wanted) return &c;
    return nullptr;
}

// A value of a row, held to its range.
std::optional<ReadResult> readInRange(std::string_view field, int line, int column,
                                      const ValueRange& range, double& value) {
    // Pasted values always allow a decimal comma, as spreadsheets in some languages write them.
    if (auto bad = readValue(field, true, line, column, value)) return bad;
    if (range.contains(value)) return std::nullopt;
    ReadResult r = failure(ReadErrorKind::OutOfRange, line, column, trim(field));
    r.error.range = range;
    return r;
}

// A row's line from its cells, where it names one.
std::optional<ReadResult> readLine(const PasteLayout& layout,
                                   const std::vector<std::string_view>& fields, int line,
                                   double frequencyMhz, std::optional<FeedLine>& out) {
    // A column the header lacks, or a line too short for it, gives an empty cell, treated as left
    // out.
    auto cell = [&](PastedColumn c) {
        const int k = layout.of(c);
        return k >= 0 && static_cast<std::size_t>(k) < fields.size()
                   ? trim(fields[static_cast<std::size_t>(k)])
                   : std::string_view();
    };
    // 1-based; a column the layout lacks gives 0, which means no column in a message.
    auto column = [&](PastedColumn c) { return layout.of(c) + 1; };
    const std::string_view lineName = cell(PastedColumn::Line);
    const std::string kind = lowered(lineName);
    // An empty cell or "fara", "none" or "-" means no line; `out` is left untouched.
    if (lineName.empty() || oneOf(kind, {"fara", "none", "-"})) return std::nullopt;
    const bool custom = oneOf(kind, {"alta", "other"});
    const CableSpec* cable = custom ? nullptr : cableNamedAnyCase(lineName);
    if (!custom && cable == nullptr)
        return failure(ReadErrorKind::UnknownCable, line, column(PastedColumn::Line), lineName);
    // NoLength points at the line's column and quotes the cable's name, as there is no length text
    // to quote.
    if (cell(PastedColumn::LineLength).empty())
        return failure(ReadErrorKind::NoLength, line, column(PastedColumn::Line), lineName);
    double length = 0.0;
    if (auto bad = readInRange(cell(PastedColumn::LineLength), line,
                               column(PastedColumn::LineLength), kLineLengthMRange, length))
        return bad;
    FeedLine l;
    if (custom) {
        l.lengthM = length;
        struct Constant {
            PastedColumn column;
            ValueRange range;
            double* value;
        };
        const Constant constants[] = {
            {PastedColumn::LineZ0, kLineImpedanceOhmRange, &l.impedanceOhm},
            {PastedColumn::LineVf, kVelocityFactorRange, &l.velocityFactor},
            {PastedColumn::LineK1, kLossConstantRange, &l.lossK1},
            {PastedColumn::LineK2, kLossConstantRange, &l.lossK2},
        };
        // A constant left out keeps the value a new custom line has.
        for (const Constant& c : constants)
            if (!cell(c.column).empty())
                if (auto bad =
                        readInRange(cell(c.column), line, column(c.column), c.range, *c.value))
                    return bad;
    } else {
        l = lineOf(*cable, length);
    }
    // The matched loss at the row's frequency: with k1 = 1, k2 = 0.1, 16 MHz and 50 m it is (1 × 4
    // + 0.1 × 16) × 50 / 100 = 2.8 dB.
    const double matchedDb =
        matchedLossDbPer100m(l.lossK1, l.lossK2, frequencyMhz) * l.lengthM / 100.0;
    // Written as !(loss <= limit) so that a NaN loss is refused too.
    if (!(matchedDb <= kMaxLineLossDb)) {
        ReadResult r = failure(ReadErrorKind::LineTooLossy, line, column(PastedColumn::LineLength),
                               cell(PastedColumn::LineLength));
        r.error.range = {0.0, kMaxLineLossDb};
        return r;
    }
    // `out` is set only once every check has passed.
    out = l;
    return std::nullopt;
}

// True where a cell names the whole winding as the table shows it, in
// Romanian or English ("toata infasurarea, fara priza", "whole winding, no tap").
bool namesWholeWinding(std::string_view cell) {
    // A prefix match, so the table's whole label with its tail after the comma matches.
    const std::string text = lowered(cell);
    return text.starts_with("toata infasurarea") || text.starts_with("whole winding");
}

// A row's switch position: five numbers of turns; none where the cell is
// empty or names the whole winding in words. Any other text is refused, so
// that a typo is never read silently as the whole winding.
std::optional<ReadResult> readTurns(std::string_view cell, int line, int column,
                                    std::optional<std::array<double, 5>>& out) {
    if (cell.empty() || namesWholeWinding(cell)) return std::nullopt;
    const std::vector<std::string_view> parts = words(cell);
    // The cell comes from a tab-separated line, so its numbers are split by blanks; four numbers
    // or six are BadTurns.
    if (parts.size() != 5) return failure(ReadErrorKind::BadTurns, line, column, cell);
    std::array<double, 5> turns{};
    for (std::size_t k = 0; k < 5; ++k) {
        // A decimal comma is allowed, "2,5" being 2.5, since blanks and not commas separate the
        // five.
        if (parseNumber(parts[k], true, turns[k]) != Parsed::Ok)
            return failure(ReadErrorKind::BadTurns, line, column, cell);
        if (!kTurnsRange.contains(turns[k])) {
            ReadResult r = failure(ReadErrorKind::OutOfRange, line, column, parts[k]);
            r.error.range = kTurnsRange;
            return r;
        }
    }
    out = turns;
    return std::nullopt;
}

// One row read by the header's layout.
std::optional<ReadResult> readMappedRow(ReadResult& into, const PasteLayout& layout,
                                        const std::vector<std::string_view>& fields, int line) {
    const int fAt = layout.of(PastedColumn::Frequency), rAt = layout.of(PastedColumn::AntennaR),
              xAt = layout.of(PastedColumn::AntennaX);
    // A line with fewer fields than the rightmost of frequency, R and X is FieldCount.
    if (static_cast<std::size_t>(std::max({fAt, rAt, xAt})) >= fields.size())
        return failure(ReadErrorKind::FieldCount, line, 0, trim(fields.front()));
    auto field = [&](int k) { return trim(fields[static_cast<std::size_t>(k)]); };
    double v[3];
    const int at[3] = {fAt, rAt, xAt};
    for (int k = 0; k < 3; ++k)
        if (auto bad = readValue(field(at[k]), true, line, at[k] + 1, v[k])) return bad;
    // The unit is applied before any check, so the range checks see MHz: 7100 under "Freq (kHz)"
    // becomes 7.1.
    const double mhz = v[0] * layout.toMhz;
    const RowValues values{mhz,     v[1],       v[2],       fAt + 1,   rAt + 1,
                           xAt + 1, field(fAt), field(rAt), field(xAt)};
    if (auto bad = checkRow(values, line)) return bad;
    LoadSpec load;
    const int nameAt = layout.of(PastedColumn::Name);
    if (nameAt >= 0 && static_cast<std::size_t>(nameAt) < fields.size())
        load.name = std::string(field(nameAt));
    // The name is checked as typed; an empty one is then replaced by the frequency's name.
    if (auto bad = checkName(load.name, line, nameAt + 1)) return bad;
    if (load.name.empty()) load.name = importedRowName("", mhz);
    // The line's loss is checked at this row's frequency in MHz.
    if (auto bad = readLine(layout, fields, line, mhz, load.line)) return bad;
    const int turnsAt = layout.of(PastedColumn::Turns);
    if (turnsAt >= 0 && static_cast<std::size_t>(turnsAt) < fields.size())
        if (auto bad = readTurns(field(turnsAt), line, turnsAt + 1, load.turns)) return bad;
    return addRow(into, std::move(load), values, line);
}

}  // namespace

PastedColumn pastedColumnOf(std::string_view header, double* toMhz) {
    // Non-frequency columns leave the caller's unit at 1.
    if (toMhz != nullptr) *toMhz = 1.0;
    const std::string h = normalisedHeader(header);
    if (h.empty()) return PastedColumn::Unknown;
    // Exact names come first, then a frequency by its first word with the unit taken from the
    // header, then the keys of the table's computed figures.
    for (const HeaderName& n : kHeaderNames)
        if (h == n.text) return n.column;
    // The frequency, with its unit where the header names one: "f (MHz)",
    // "frequency_mhz", "Freq [kHz]".
    if (named(h, {"f", "freq", "frequency", "frecventa", "frequenz"})) {
        if (toMhz != nullptr) *toMhz = unitOf(h);
        return PastedColumn::Frequency;
    }
    for (const std::string& key : loadTableColumns())
        if (h == key) return PastedColumn::Figure;
    return PastedColumn::Unknown;
}

ReadResult readPastedRows(std::string_view text) {
    if (auto bad = tooLarge(text)) return *bad;
    ReadResult r;
    bool first = true;
    int number = 0;
    std::optional<PasteLayout> layout;
    UnreadColumns unread;
    const std::vector<bool> noneRead;
    std::size_t positionalRead = 0;  // the most fields a line without a header had read
    for (std::string_view line : linesOf(text)) {
        ++number;
        // Blank lines are still counted, so the line numbers in messages match the text.
        if (trim(line).empty()) continue;
        const std::vector<std::string_view> fields = split(line, '\t');
        // Only the first non-blank line may be a header or a title.
        if (first) {
            first = false;
            layout = layoutOf(fields);
            if (layout) {
                unread.header(fields);
                continue;
            }
            // A first line of one field is skipped as a title, even where it is a number.
            if (fields.size() == 1) {  // one word: a title
                continue;
            }
            if (fields.size() >= 3) {
                // A first line that is no numbers is the spreadsheet's header.
                const std::size_t at = fields.size() >= 4 ? 1 : 0;
                double probe;
                bool numbers = true;
                for (std::size_t k = 0; k < 3 && numbers; ++k)
                    numbers = parseNumber(fields[at + k], true, probe) != Parsed::NotANumber;
                if (!numbers) {
                    unread.header(fields);
                    continue;
                }
            }
        }
        // With a layout, every row is read through it; a first line of two fields falls through to
        // the positional read and fails as FieldCount.
        if (layout) {
            unread.line(fields, layout->read, 0);
            if (auto bad = readMappedRow(r, *layout, fields, number)) return *bad;
            continue;
        }
        // Positional rows: four or more fields mean a name first, and fields after the fourth are
        // not read.
        const bool withName = fields.size() >= 4;
        if (fields.size() < 3) return failure(ReadErrorKind::FieldCount, number, 0, trim(line));
        const std::size_t at = withName ? 1 : 0;
        positionalRead = std::max(positionalRead, at + 3);
        unread.line(fields, noneRead, at + 3);
        double v[3];
        for (int k = 0; k < 3; ++k)
            if (auto bad = readValue(fields[at + static_cast<std::size_t>(k)], true, number,
                                     static_cast<int>(at) + k + 1, v[k]))
                return *bad;
        std::string name = withName ? std::string(trim(fields[0])) : std::string();
        if (auto bad = checkName(name, number, 1)) return *bad;
        // Positional values are taken as MHz, so the generated name uses v[0] as written.
        if (name.empty()) name = importedRowName("", v[0]);
        const int column = static_cast<int>(at) + 1;
        const RowValues values{v[0],
                               v[1],
                               v[2],
                               column,
                               column + 1,
                               column + 2,
                               trim(fields[at]),
                               trim(fields[at + 1]),
                               trim(fields[at + 2])};
        if (auto fail = addRow(r, std::move(name), values, number)) return *fail;
    }
    r = finished(std::move(r));
    // The ignored columns are reported only on success; for positional rows the widest read (4
    // where any row had a name) counts as read.
    if (r.ok())
        r.ignored = unread.ignored(layout ? layout->read : std::vector<bool>(positionalRead, true));
    return r;
}

ReadResult readAnalyzerCsv(std::string_view text, std::string_view prefix) {
    if (auto bad = tooLarge(text)) return *bad;
    ReadResult r;
    const std::vector<std::string_view> lines = linesOf(text);
    char separator = 0;
    std::optional<CsvColumns> columns;
    int number = 0;
    for (std::string_view line : lines) {
        ++number;
        if (trim(line).empty() || isComment(line)) continue;
        // The first non-comment line decides the separator for the whole file: ';' over ',' over
        // tab.
        if (separator == 0) {
            separator = line.find(';') != std::string_view::npos   ? ';'
                        : line.find(',') != std::string_view::npos ? ','
                                                                   : '\t';
        }
        // A comma is a decimal mark unless it is the separator, so "14,2;50;0" reads 14.2 MHz.
        const bool decimalComma = separator != ',';
        const std::vector<std::string> fields = csvFields(line, separator);
        // The first data line decides: a first field that is no number makes it a header,
        // otherwise the default positional columns are used.
        if (!columns) {
            double probe;
            if (parseNumber(fields[0], decimalComma, probe) == Parsed::NotANumber) {
                columns = columnsOf(fields);
                if (!columns) return failure(ReadErrorKind::NoColumns, number, 0, trim(line));
                continue;
            }
            columns = CsvColumns{};
        }
        // The fields needed to reach the rightmost of the three columns.
        const std::size_t need = std::max({columns->f, columns->r, columns->x}) + 1;
        if (fields.size() < need) return failure(ReadErrorKind::FieldCount, number, 0, trim(line));
        double f, rr, x;
        if (auto bad = readValue(fields[columns->f], decimalComma, number,
                                 static_cast<int>(columns->f) + 1, f))
            return *bad;
        if (auto bad = readValue(fields[columns->r], decimalComma, number,
                                 static_cast<int>(columns->r) + 1, rr))
            return *bad;
        if (auto bad = readValue(fields[columns->x], decimalComma, number,
                                 static_cast<int>(columns->x) + 1, x))
            return *bad;
        const double mhz = f * columns->toMhz;
        // The text views point into `fields`, which lives until addRow has returned.
        const RowValues values{mhz,
                               rr,
                               x,
                               static_cast<int>(columns->f) + 1,
                               static_cast<int>(columns->r) + 1,
                               static_cast<int>(columns->x) + 1,
                               fields[columns->f],
                               fields[columns->r],
                               fields[columns->x]};
        // Every row is named from the file's prefix and its frequency in MHz.
        if (auto fail = addRow(r, importedRowName(prefix, mhz), values, number)) return *fail;
    }
    return oneAntenna(finished(std::move(r)), prefix);
}

namespace {

enum class Format { RI, MA, DB };
enum class Parameter { S, Z, Y };

// The defaults the Touchstone format gives where its option line leaves something out: GHz, S,
// magnitude and angle, 50 ohm.
struct Options {
    double toMhz = 1e3;  // GHz
    Parameter parameter = Parameter::S;
    Format format = Format::MA;
    double reference = 50.0;
};

std::optional<ReadResult> readOptions(std::string_view line, int number, Options& o) {
    // substr(1) drops the '#'; words are compared in any case and in any order, and the columns in
    // messages count the words after it.
    const std::vector<std::string_view> w = words(line.substr(1));
    for (std::size_t k = 0; k < w.size(); ++k) {
        const std::string word = lowered(w[k]);
        const int column = static_cast<int>(k) + 1;
        if (word == "hz")
            o.toMhz = 1e-6;
        else if (word == "khz")
            o.toMhz = 1e-3;
        else if (word == "mhz")
            o.toMhz = 1.0;
        else if (word == "ghz")
            o.toMhz = 1e3;
        else if (word == "s")
            o.parameter = Parameter::S;
        else if (word == "z")
            o.parameter = Parameter::Z;
        else if (word == "y")
            o.parameter = Parameter::Y;
        else if (word == "h" || word == "g")
            return failure(ReadErrorKind::NotOnePort, number, column, w[k]);
        else if (word == "ri")
            o.format = Format::RI;
        else if (word == "ma")
            o.format = Format::MA;
        else if (word == "db")
            o.format = Format::DB;
        else if (word == "r") {
            // "R" must be followed by a reference above zero, which consumes that word too.
            if (k + 1 >= w.size()) return failure(ReadErrorKind::BadOption, number, column, w[k]);
            double ref;
            if (auto bad = readValue(w[k + 1], false, number, column + 1, ref)) return bad;
            if (!(ref > 0.0))
                return failure(ReadErrorKind::BadOption, number, column + 1, w[k + 1]);
            o.reference = ref;
            ++k;
        } else {
            return failure(ReadErrorKind::BadOption, number, column, w[k]);
        }
    }
    return std::nullopt;
}

// The impedance a data pair gives, in ohm.
std::complex<double> impedanceOf(const Options& o, bool version2, double a, double b) {
    std::complex<double> v;
    // Angles are given in degrees; RI ignores them.
    const double angle = b * std::numbers::pi / 180.0;
    switch (o.format) {
        case Format::RI:
            v = {a, b};
            break;
        case Format::MA:
            v = std::polar(a, angle);
            break;
        case Format::DB:
            // DB gives the magnitude in dB, so 20 log10: -6 dB is about 0.5.
            v = std::polar(std::pow(10.0, a / 20.0), angle);
            break;
    }
    const double r0 = o.reference;
    switch (o.parameter) {
        case Parameter::S:
            // Γ = 0 gives R0 itself, and Γ = 1/3 at 50 ohm gives 50 × (4/3) / (2/3) = 100 ohm; Γ =
            // 1 divides by zero, which the caller refuses as not finite.
            return r0 * (1.0 + v) / (1.0 - v);
        case Parameter::Z:
            return version2 ? v : r0 * v;  // version 1 writes Z over R
        case Parameter::Y:
            return version2 ? 1.0 / v : r0 / v;
    }
    return v;
}

}  // namespace

ReadResult readTouchstone(std::string_view text, std::string_view prefix) {
    if (auto bad = tooLarge(text)) return *bad;
    ReadResult r;
    Options options;
    bool haveOptions = false, version2 = false, ended = false;
    int number = 0;
    for (std::string_view raw : linesOf(text)) {
        ++number;
        // After [End] or [Noise Data] the remaining lines are not read.
        if (ended) break;
        // '!' starts a comment anywhere on a line.
        std::string_view line = raw.substr(0, raw.find('!'));
        line = trim(line);
        if (line.empty()) continue;
        if (line.front() == '#') {
            // Only the first option line counts.
            if (!haveOptions)
                if (auto bad = readOptions(line, number, options)) return *bad;
            haveOptions = true;
            continue;
        }
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos)
                return failure(ReadErrorKind::BadKeyword, number, 1, line);
            const std::string key = lowered(line.substr(0, close + 1));
            const std::string_view rest = trim(line.substr(close + 1));
            // The presence of [Version] alone marks the file as version 2, which changes how Z and
            // Y values are scaled.
            if (key == "[version]") {
                version2 = true;
            } else if (key == "[number of ports]") {
                if (trim(rest) != "1") return failure(ReadErrorKind::NotOnePort, number, 2, rest);
            } else if (key == "[two-port data order]" || key == "[mixed-mode order]") {
                return failure(ReadErrorKind::NotOnePort, number, 1, line);
            } else if (key == "[reference]") {
                if (!rest.empty()) {
                    double ref;
                    // Only the first reference is used; a one-port has just one.
                    if (auto bad = readValue(words(rest)[0], false, number, 2, ref)) return *bad;
                    if (!(ref > 0.0)) return failure(ReadErrorKind::BadOption, number, 2, rest);
                    options.reference = ref;
                }
            } else if (key == "[end]" || key == "[noise data]") {
                ended = true;
            } else if (key != "[network data]" && key != "[number of frequencies]" &&
                       key != "[matrix format]" && key != "[number of noise frequencies]") {
                return failure(ReadErrorKind::BadKeyword, number, 1, line);
            }
            continue;
        }
        const std::vector<std::string_view> values = words(line);
        // Nine values are a two-port's frequency and four pairs; data must be exactly one
        // frequency and one pair per line.
        if (values.size() == 9) return failure(ReadErrorKind::NotOnePort, number, 0, line);
        if (values.size() != 3) return failure(ReadErrorKind::FieldCount, number, 0, line);
        double v[3];
        // A decimal point only, as Touchstone writes numbers.
        for (int k = 0; k < 3; ++k)
            if (auto bad =
                    readValue(values[static_cast<std::size_t>(k)], false, number, k + 1, v[k]))
                return *bad;
        const double mhz = v[0] * options.toMhz;
        // The frequency is checked after the unit but before the conversion, so a zero or negative
        // one is reported against its own text.
        if (!(mhz > 0.0)) return failure(ReadErrorKind::FrequencyNotPositive, number, 1, values[0]);
        const std::complex<double> z = impedanceOf(options, version2, v[1], v[2]);
        // S with magnitude 1 at 0 degrees gives an infinite impedance and is refused here.
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
            return failure(ReadErrorKind::NotFinite, number, 2, line);
        // R and X are computed from both values of the point: the message
        // quotes what they came to.
        const std::string rText = computedText(z.real()), xText = computedText(z.imag());
        // R and X are both reported at column 2, as both come from the pair.
        const RowValues point{mhz, z.real(), z.imag(), 1, 2, 2, values[0], rText, xText};
        if (auto fail = addRow(r, importedRowName(prefix, mhz), point, number)) return *fail;
    }
    return oneAntenna(finished(std::move(r)), prefix);
}

ReadResult readLoadFile(const std::filesystem::path& path) {
    auto refused = [](ReadErrorKind kind, int error) {
        ReadResult r;
        r.error.kind = kind;
        r.error.systemError = error;
        return r;
    };
    // The file is read only up to kMaxReadBytes, larger ones being refused whole.
    const FileText file = readRegularFile(path, kMaxReadBytes);
    switch (file.fault) {
        case FileReadFault::None:
            break;
        case FileReadFault::Unreadable:
            return refused(ReadErrorKind::Unreadable, file.error);
        case FileReadFault::IsAFolder:
        case FileReadFault::NotAFile:
            // Folders and other files that are not regular get the same error, with no system
            // error code.
            return refused(ReadErrorKind::NotAFile, 0);
        case FileReadFault::TooLarge:
            return refused(ReadErrorKind::TooLarge, 0);
    }
    const std::string& text = file.text;
    // The stem names the rows and their antenna.
    const std::string prefix = path.stem().string();
    // The extension is compared in any case, so ".S1P" is Touchstone too; every other extension,
    // and none, goes to the CSV reader.
    return lowered(path.extension().string()) == ".s1p" ? readTouchstone(text, prefix)
                                                        : readAnalyzerCsv(text, prefix);
}

std::string describeReadError(const ReadError& e) {
    std::string where;
    if (e.line > 0) where = "line " + std::to_string(e.line) + ": ";
    if (e.column > 0) where += "value " + std::to_string(e.column) + ": ";
    const std::string found = e.found.empty() ? "" : " '" + e.found + "'";
    switch (e.kind) {
        case ReadErrorKind::None:
            return "";
        case ReadErrorKind::TooLarge:
            return "the text is larger than 16 MiB";
        case ReadErrorKind::TooManyRows:
            return where + "more than " + std::to_string(kMaxReadRows) + " rows";
        case ReadErrorKind::NoRows:
            return "no rows";
        case ReadErrorKind::FieldCount:
            return where + "not the expected number of values:" + found;
        case ReadErrorKind::NotANumber:
            return where + "not a number:" + found;
        case ReadErrorKind::NotFinite:
            return where + "not a finite value:" + found;
        case ReadErrorKind::FrequencyNotPositive:
            return where + "the frequency is not above zero:" + found;
        case ReadErrorKind::FrequencyOutOfRange:
            return where + "the frequency must be from " + limitNumberText(kFrequencyMhzRange.low) +
                   " to " + limitNumberText(kFrequencyMhzRange.high) + " MHz:" + found;
        case ReadErrorKind::NegativeResistance:
            return where + "R is below 0 ohm:" + found +
                   " (an analyzer reads that from noise near 0 ohm; no load gives power back)";
        case ReadErrorKind::ImpedanceOutOfRange:
            return where + "R and X must lie within " + limitNumberText(kReactanceOhmRange.high) +
                   " ohm of 0:" + found;
        case ReadErrorKind::NoColumns:
            return where + "the header names no frequency, R and X columns:" + found;
        case ReadErrorKind::BadOption:
            return where + "unknown option:" + found;
        case ReadErrorKind::NotOnePort:
            return where + "not one-port S, Z or Y data:" + found;
        case ReadErrorKind::BadKeyword:
            return where + "unknown keyword:" + found;
        case ReadErrorKind::NotAFile:
            return "not a regular file, but a folder, a pipe, a device or a socket";
        case ReadErrorKind::Unreadable:
            // systemError is an errno value, turned into text by the generic category.
            return "cannot be read (" + std::generic_category().message(e.systemError) + ")";
        case ReadErrorKind::OutOfRange:
            return where + "must be a number from " + limitNumberText(e.range.low) + " to " +
                   limitNumberText(e.range.high) + ":" + found;
        case ReadErrorKind::UnknownCable:
            return where + "no known cable, \"none\" or \"other\":" + found;
        case ReadErrorKind::NoLength:
            return where + "a line without its length:" + found;
        case ReadErrorKind::LineTooLossy:
            return where + "the line loses more than " + limitNumberText(e.range.high) +
                   " dB at the load's frequency:" + found;
        case ReadErrorKind::BadTurns:
            return where + "not five numbers of turns, L1 .. L5:" + found;
        case ReadErrorKind::NameTooLong:
            return where + "a name holds at most " + limitNumberText(e.range.high) +
                   " characters:" + found;
    }
    // Reached only for a value outside the enumerators.
    return "";
}

}  // namespace tuner
