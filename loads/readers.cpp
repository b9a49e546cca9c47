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

namespace tuner {

namespace {

constexpr std::size_t kShownChars = 40;
constexpr std::size_t kLongestNumber = 64;

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string shown(std::string_view s) {
    return printableText(s, kShownChars);
}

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
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        start = k + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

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
    fields.push_back(wasQuoted ? field : std::string(trim(field)));
    return fields;
}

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
        if (c == ',' && decimalComma) c = '.';
        if (c == '.') {
            if (sawPoint) return Parsed::NotANumber;
            sawPoint = true;
        }
        buffer[n++] = c;
    }
    const char* first = buffer.data();
    const char* last = buffer.data() + n;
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
    if (result.ec == std::errc::result_out_of_range && result.ptr == last) return Parsed::NotFinite;
    if (result.ec != std::errc() || result.ptr != last) return Parsed::NotANumber;
    return std::isfinite(value) ? Parsed::Ok : Parsed::NotFinite;
}

ReadResult failure(ReadErrorKind kind, int line, int column, std::string_view found) {
    ReadResult r;
    r.error = {kind, line, column, shown(found)};
    return r;
}

// Reads one value of a line into `value`, or says what is wrong with it.
std::optional<ReadResult> readValue(std::string_view field, bool decimalComma, int line, int column,
                                    double& value) {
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

bool isComment(std::string_view line) {
    line = trim(line);
    return line.starts_with('#') || line.starts_with('!') || line.starts_with("//");
}

// A row's values as read, with where each stands on its line.
struct RowValues {
    double f = 0.0, r = 0.0, x = 0.0;
    int fColumn = 0, rColumn = 0, xColumn = 0;
    std::string_view fText, rText, xText;
};

// The shortest text of a value the reader computed (a Touchstone point's R).
std::string computedText(double v) {
    return numberText(v, 6);
}

// Adds a row, or says why it cannot be added.
std::optional<ReadResult> addRow(ReadResult& into, std::string name, const RowValues& v, int line) {
    if (!(v.f > 0.0)) return failure(ReadErrorKind::FrequencyNotPositive, line, v.fColumn, v.fText);
    if (!std::isfinite(v.f) || !std::isfinite(v.r) || !std::isfinite(v.x))
        return failure(ReadErrorKind::NotFinite, line, 0, "");
    if (!kFrequencyMhzRange.contains(v.f))
        return failure(ReadErrorKind::FrequencyOutOfRange, line, v.fColumn, v.fText);
    if (v.r < 0.0) return failure(ReadErrorKind::NegativeResistance, line, v.rColumn, v.rText);
    if (!kResistanceOhmRange.contains(v.r))
        return failure(ReadErrorKind::ImpedanceOutOfRange, line, v.rColumn, v.rText);
    if (!kReactanceOhmRange.contains(v.x))
        return failure(ReadErrorKind::ImpedanceOutOfRange, line, v.xColumn, v.xText);
    if (into.rows.size() >= kMaxReadRows) return failure(ReadErrorKind::TooManyRows, line, 0, "");
    LoadSpec load;
    load.name = std::move(name);
    load.frequencyMhz = v.f;
    load.antennaR = v.r;
    load.antennaX = v.x;
    into.rows.push_back(std::move(load));
    return std::nullopt;
}

ReadResult finished(ReadResult r) {
    if (r.ok() && r.rows.empty()) r.error = {ReadErrorKind::NoRows, 0, 0, ""};
    if (!r.ok()) r.rows.clear();
    return r;
}

std::optional<ReadResult> tooLarge(std::string_view text) {
    if (text.size() > kMaxReadBytes) return failure(ReadErrorKind::TooLarge, 0, 0, "");
    return std::nullopt;
}

}  // namespace

namespace {

// The points of one imported sweep are one antenna, named after the file.
ReadResult oneAntenna(ReadResult read, std::string_view prefix) {
    const std::string antenna = firstCharacters(prefix, kMaxNameCharacters);
    for (LoadSpec& row : read.rows) row.antenna = antenna;
    return read;
}

}  // namespace

std::string importedRowName(std::string_view prefix, double frequencyMhz) {
    std::string frequency = numberText(frequencyMhz, 7);
    frequency += " MHz";
    // A long file name is cut: a name holds at most kMaxNameCharacters.
    std::string name = firstCharacters(prefix, kMaxNameCharacters - 1 - frequency.size());
    if (!name.empty()) name += ' ';
    name += frequency;
    return name;
}

ReadResult readPastedRows(std::string_view text) {
    if (auto bad = tooLarge(text)) return *bad;
    ReadResult r;
    bool first = true;
    int number = 0;
    for (std::string_view line : linesOf(text)) {
        ++number;
        if (trim(line).empty()) continue;
        const std::vector<std::string_view> fields = split(line, '\t');
        const bool named = fields.size() >= 4;
        if (fields.size() < 3) {
            if (first && fields.size() == 1) {  // one word: a title
                first = false;
                continue;
            }
            return failure(ReadErrorKind::FieldCount, number, 0, trim(line));
        }
        const std::size_t at = named ? 1 : 0;
        double v[3];
        std::optional<ReadResult> bad;
        for (int k = 0; k < 3 && !bad; ++k)
            bad = readValue(fields[at + static_cast<std::size_t>(k)], true, number,
                            static_cast<int>(at) + k + 1, v[k]);
        if (bad) {
            // A first line that is no numbers is the spreadsheet's header.
            if (first && bad->error.kind == ReadErrorKind::NotANumber) {
                first = false;
                continue;
            }
            return *bad;
        }
        first = false;
        std::string name = named ? std::string(trim(fields[0])) : std::string();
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
    return finished(std::move(r));
}

namespace {

struct CsvColumns {
    std::size_t f = 0, r = 1, x = 2;
    double toMhz = 1.0;
};

bool named(const std::string& name, std::initializer_list<std::string_view> words) {
    // The name's first word: letters before a blank, bracket or unit.
    std::string head;
    for (char c : name) {
        if (c == ' ' || c == '(' || c == '[' || c == ',' || c == '_' || c == '/') break;
        head += c;
    }
    for (std::string_view w : words)
        if (head == w) return true;
    return false;
}

double unitOf(const std::string& name) {
    // Looked for in this order: "mhz" also ends in "hz".
    if (name.find("ghz") != std::string::npos) return 1e3;
    if (name.find("mhz") != std::string::npos) return 1.0;
    if (name.find("khz") != std::string::npos) return 1e-3;
    if (name.find("hz") != std::string::npos) return 1e-6;
    return 1.0;
}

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
        if (separator == 0) {
            separator = line.find(';') != std::string_view::npos   ? ';'
                        : line.find(',') != std::string_view::npos ? ','
                                                                   : '\t';
        }
        const bool decimalComma = separator != ',';
        const std::vector<std::string> fields = csvFields(line, separator);
        if (!columns) {
            double probe;
            if (parseNumber(fields[0], decimalComma, probe) == Parsed::NotANumber) {
                columns = columnsOf(fields);
                if (!columns) return failure(ReadErrorKind::NoColumns, number, 0, trim(line));
                continue;
            }
            columns = CsvColumns{};
        }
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
        const RowValues values{mhz,
                               rr,
                               x,
                               static_cast<int>(columns->f) + 1,
                               static_cast<int>(columns->r) + 1,
                               static_cast<int>(columns->x) + 1,
                               fields[columns->f],
                               fields[columns->r],
                               fields[columns->x]};
        if (auto fail = addRow(r, importedRowName(prefix, mhz), values, number)) return *fail;
    }
    return oneAntenna(finished(std::move(r)), prefix);
}

namespace {

enum class Format { RI, MA, DB };
enum class Parameter { S, Z, Y };

struct Options {
    double toMhz = 1e3;  // GHz
    Parameter parameter = Parameter::S;
    Format format = Format::MA;
    double reference = 50.0;
};

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
        const std::size_t start = k;
        while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
        if (k > start) out.push_back(line.substr(start, k - start));
    }
    return out;
}

std::optional<ReadResult> readOptions(std::string_view line, int number, Options& o) {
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
    const double angle = b * std::numbers::pi / 180.0;
    switch (o.format) {
        case Format::RI:
            v = {a, b};
            break;
        case Format::MA:
            v = std::polar(a, angle);
            break;
        case Format::DB:
            v = std::polar(std::pow(10.0, a / 20.0), angle);
            break;
    }
    const double r0 = o.reference;
    switch (o.parameter) {
        case Parameter::S:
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
        if (ended) break;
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
            if (key == "[version]") {
                version2 = true;
            } else if (key == "[number of ports]") {
                if (trim(rest) != "1") return failure(ReadErrorKind::NotOnePort, number, 2, rest);
            } else if (key == "[two-port data order]" || key == "[mixed-mode order]") {
                return failure(ReadErrorKind::NotOnePort, number, 1, line);
            } else if (key == "[reference]") {
                if (!rest.empty()) {
                    double ref;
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
        if (values.size() == 9) return failure(ReadErrorKind::NotOnePort, number, 0, line);
        if (values.size() != 3) return failure(ReadErrorKind::FieldCount, number, 0, line);
        double v[3];
        for (int k = 0; k < 3; ++k)
            if (auto bad =
                    readValue(values[static_cast<std::size_t>(k)], false, number, k + 1, v[k]))
                return *bad;
        const double mhz = v[0] * options.toMhz;
        if (!(mhz > 0.0)) return failure(ReadErrorKind::FrequencyNotPositive, number, 1, values[0]);
        const std::complex<double> z = impedanceOf(options, version2, v[1], v[2]);
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
            return failure(ReadErrorKind::NotFinite, number, 2, line);
        // R and X are computed from both values of the point: the message
        // quotes what they came to.
        const std::string rText = computedText(z.real()), xText = computedText(z.imag());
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
    const FileText file = readRegularFile(path, kMaxReadBytes);
    switch (file.fault) {
        case FileReadFault::None:
            break;
        case FileReadFault::Unreadable:
            return refused(ReadErrorKind::Unreadable, file.error);
        case FileReadFault::IsAFolder:
        case FileReadFault::NotAFile:
            return refused(ReadErrorKind::NotAFile, 0);
        case FileReadFault::TooLarge:
            return refused(ReadErrorKind::TooLarge, 0);
    }
    const std::string& text = file.text;
    const std::string prefix = path.stem().string();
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
            return "cannot be read (" + std::generic_category().message(e.systemError) + ")";
    }
    return "";
}

}  // namespace tuner
