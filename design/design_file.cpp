/*
 * Reads, writes and saves design documents as JSON text. Reading runs nlohmann's SAX parser over a
 * CountingIterator into JsonBuilder, which stops at the first syntax error, number beyond double
 * range or repeated key, and keeps where it lies. Only a tree without such a fault reaches Reader,
 * which checks each key's type and range and throws a Fault carrying the first DesignMessage.
 * Writing builds the text by hand in a fixed key order and refuses non-finite numbers. Saving
 * parses that text back, writes it to a locked, randomly named temporary beside the target, syncs
 * it and renames it over the target; englishText words every message.
 */
#include "design/design_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "common/printable.h"
#include "common/regular_file.h"
#include "design/save_calls.h"

namespace tuner {

namespace design_detail {

// Every byte a save writes goes through this variable, by default ::write, so another call with
// the same signature can stand in for it.
WriteCall saveWrite = [](int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
};

}  // namespace design_detail

namespace {

using Json = nlohmann::json;

// How much of the file's text a message quotes.
constexpr std::size_t kQuotedCharacters = 40;
// How much of a key of the file's own (one given twice) a message names.
constexpr std::size_t kQuotedKeyCharacters = 200;

// Thrown inside the reader and caught at its top: what is wrong.
struct Fault {
    // Carries one message out of any depth of the Reader; Reader::fail fills in the file name
    // before throwing.
    DesignMessage message;
};

// The system's wording of an errno value, kept as the message's detail.
std::string systemReason(int error) {
    return std::generic_category().message(error);
}

// Errors not listed here map to Other, which faultText words from the system's own detail.
FileFault faultOf(int error) {
    switch (error) {
        case ENOENT:
            return FileFault::NotFound;
        case EACCES:
        case EPERM:
            return FileFault::AccessDenied;
        case EISDIR:
            return FileFault::IsAFolder;
        case ENOSPC:
        case EDQUOT:
            return FileFault::DiskFull;
        case EROFS:
            return FileFault::ReadOnlyDisk;
        case ELOOP:
            return FileFault::LinkLoop;
        case ENAMETOOLONG:
            return FileFault::NameTooLong;
        case ENOTDIR:
            return FileFault::NotAFolder;
        default:
            break;
    }
    return FileFault::Other;
}

DesignMessage fileMessage(DesignProblem problem, const std::string& file, int error,
                          FileFault fault) {
    DesignMessage m;
    m.problem = problem;
    m.file = file;
    m.fault = fault;
    m.error = error;
    // An error of 0 (a fault found by a check rather than by a failed call) leaves the detail
    // empty.
    if (error != 0) m.detail = systemReason(error);
    return m;
}

DesignMessage fileMessage(DesignProblem problem, const std::string& file, int error) {
    return fileMessage(problem, file, error, faultOf(error));
}

// indexed("loads", 2) gives "loads[2]", the spelling every key path in a message uses.
std::string indexed(const std::string& key, std::size_t index) {
    std::string out = key;
    out += '[';
    out += std::to_string(index);
    out += ']';
    return out;
}

// member("", "coils") gives "coils", without a leading dot; member("loads[2]", "name") gives
// "loads[2].name".
std::string member(const std::string& parent, std::string_view key) {
    std::string out = parent;
    if (!out.empty()) out += '.';
    out.append(key);
    return out;
}

// Line and column, from 1, of the byte at `offset` (0-based) of `text`.
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset) {
    // An offset past the end is taken as the end, so a fault at the end of the input still gets a
    // line and column.
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column =
        lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return {line, column};
}

// What a message quotes of the text at a fault: its line up to and with the
// byte at `offset`, at most kQuotedCharacters bytes of it, from the start of
// a character, without the blanks before it; printable.
std::string quotedBefore(std::string_view text, std::size_t offset) {
    // An offset at or past the end has no byte to quote, as at an unexpected end of input.
    if (offset >= text.size()) return "";
    const std::size_t end = offset + 1;
    // The search starts before `offset`, so a newline at the fault itself is not taken as the
    // line's start. Where none is found, npos + 1 wraps to 0, the text's start.
    const std::size_t lineStart = offset == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
    // At most kQuotedCharacters bytes ending with the byte at `offset`: with offset 100, end is
    // 101 and start is 61 (if the line began earlier).
    std::size_t start = std::max(lineStart, end > kQuotedCharacters ? end - kQuotedCharacters : 0);
    const auto continuation = [&text](std::size_t k) {
        return (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80;
    };
    while (start > lineStart && start < end && continuation(start)) ++start;
    while (start < offset && (text[start] == ' ' || text[start] == '\t')) ++start;
    return printableText(text.substr(start, end - start));
}

// The words after the parser's "[json.exception...] parse error at ...: ".
std::string parserWords(const char* what) {
    // Words without a ": " are kept whole.
    std::string_view text(what);
    const std::size_t colon = text.find(": ");
    if (colon != std::string_view::npos) text.remove_prefix(colon + 2);
    return std::string(text);
}

// What the parser's words say is wrong.
SyntaxFault syntaxFaultOf(const std::string& words) {
    const auto has = [&words](std::string_view part) {
        return words.find(part) != std::string::npos;
    };
    // Checked from the narrowest phrase to the broadest. "unexpected end of input" must win before
    // "; expected end of input" and the catch-all "unexpected " are tried, or an early end would
    // be worded as text after the end.
    if (has("unexpected end of input") || has("missing closing quote"))
        return SyntaxFault::EndOfText;
    if (has("; expected end of input")) return SyntaxFault::AfterTheEnd;
    if (has("ill-formed UTF-8")) return SyntaxFault::BadUtf8;
    if (has("invalid string")) return SyntaxFault::BadText;
    if (has("invalid literal")) return SyntaxFault::BadWord;
    if (has("invalid number")) return SyntaxFault::BadNumber;
    if (has("unexpected ")) return SyntaxFault::Unexpected;
    return SyntaxFault::Other;
}

// The bytes the parser has read, counted as it reads them: where a key ends
// when the builder is handed it.
class CountingIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // A default iterator counts nothing and points nowhere.
    CountingIterator() = default;
    CountingIterator(const char* at, std::size_t* read) : at_(at), read_(read) {}

    reference operator*() const { return *at_; }
    // Only the begin iterator carries a counter; the end one is made with nullptr, so stepping it
    // counts nothing.
    CountingIterator& operator++() {
        ++at_;
        if (read_ != nullptr) ++*read_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    // Equality looks at the position alone, so the counting begin iterator meets the non-counting
    // end one.
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
        return a.at_ == b.at_;
    }

  private:
    const char* at_ = nullptr;
    std::size_t* read_ = nullptr;
};

// The parser's value builder, made to stop at the first fault and keep where
// it lies: a number beyond double range as well as a syntax error, and a key
// given twice in one object (the library would keep the last silently).
class JsonBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

  public:
    // The second base argument turns off the base's exceptions, so errors reach parse_error below
    // as values. `read` is bound to the counter that the begin iterator advances.
    JsonBuilder(Json& into, const std::size_t& read) : Base(into, false), read_(read) {}

    template <class Exception>
    bool parse_error(std::size_t at, const std::string& lastToken, const Exception& error) {
        // Only the first fault is kept; returning false stops the parse.
        failed = true;
        position = at;
        // The library's error id 406 is the one this builder takes for a number beyond double
        // range. For it, `words` keeps the number's own text, whose length parseText uses to move
        // the column back to its first character.
        overflow = error.id == 406;
        token = lastToken;
        words = overflow ? lastToken : parserWords(error.what());
        return false;
    }

    // Every value first counts itself as the next element of an enclosing array, so pathTo can
    // name its index.
    bool null() { return element() && Base::null(); }
    bool boolean(bool v) { return element() && Base::boolean(v); }
    bool number_integer(number_integer_t v) { return element() && Base::number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return element() && Base::number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) {
        return element() && Base::number_float(v, s);
    }
    bool string(string_t& v) { return element() && Base::string(v); }
    bool binary(binary_t& v) { return element() && Base::binary(v); }

    // The container counts as an element of its parent before its own entry is pushed, so the
    // parent's index is right while its contents are read.
    bool start_object(std::size_t length) {
        if (!element()) return false;
        open_.push_back({true, {}, {}, 0});
        return Base::start_object(length);
    }
    bool end_object() {
        // Pops the entry its start pushed, keeping open_ in step with the nesting.
        open_.pop_back();
        return Base::end_object();
    }
    bool start_array(std::size_t length) {
        if (!element()) return false;
        open_.push_back({false, {}, {}, 0});
        return Base::start_array(length);
    }
    bool end_array() {
        open_.pop_back();
        return Base::end_array();
    }

    bool key(string_t& name) {
        Open& object = open_.back();
        // A second insert of the same name fails. Nothing is passed to the base then, and
        // returning false ends the parse at the repeated key.
        if (!object.keys.insert(name).second) {
            duplicate = true;
            // The parser has just read the key's closing quote.
            position = read_;
            duplicateKey = pathTo(name);
            return false;
        }
        // Kept so that pathTo can name this object by the key under which it is being read.
        object.lastKey = name;
        return Base::key(name);
    }

    bool failed = false;
    bool overflow = false;     // a number beyond double range
    bool duplicate = false;    // a key given twice in one object
    std::size_t position = 0;  // of the last byte read, from 1
    std::string token;         // the parser's text of the token at fault
    std::string words;         // the parser's description, or the number's text
    std::string duplicateKey;  // "loads[2].name", as the file spells it

  private:
    // An object or array still open, and where in it the parser is.
    struct Open {
        bool object = true;
        std::set<std::string, std::less<>> keys;  // an object's keys so far
        std::string lastKey;                      // the key of its value being read
        std::size_t elements = 0;                 // an array's values so far
    };

    // A value begins: it is the next element of an array being read.
    bool element() {
        // Arrays count their values; objects are tracked by lastKey instead.
        if (!open_.empty() && !open_.back().object) ++open_.back().elements;
        return true;
    }

    // The key `name` of the innermost object, with the keys and places of
    // the values around it.
    std::string pathTo(const std::string& name) const {
        std::string path;
        // The innermost entry is the object holding the repeated key, named by `name` itself, so
        // the loop stops before it. For {"loads":[{},{},{"name":1,"name":2}]}, the root gives
        // "loads", the array with 3 elements gives "loads[2]", and the result is "loads[2].name".
        for (std::size_t k = 0; k + 1 < open_.size(); ++k) {
            const Open& o = open_[k];
            path = o.object ? member(path, o.lastKey) : indexed(path, o.elements - 1);
        }
        return member(path, name);
    }

    const std::size_t& read_;
    std::vector<Open> open_;
};

// Turns a parsed tree into a DesignDocument, checking each key's presence, type and range as it is
// read. The first fault found throws, so the order of the reads decides which fault a file with
// several is reported for.
class Reader {
  public:
    explicit Reader(std::string_view file) : file_(file) {}

    // Sets the file name here, so no caller has to pass it.
    [[noreturn]] void fail(DesignMessage m) const {
        m.file = file_;
        throw Fault{std::move(m)};
    }

    [[noreturn]] void fail(DesignProblem problem, const std::string& key,
                           DesignExpected expected = DesignExpected::None, std::size_t count = 0,
                           long long found = 0) const {
        DesignMessage m;
        m.problem = problem;
        m.key = key;
        m.expected = expected;
        m.count = count;
        m.found = found;
        fail(std::move(m));
    }

    [[noreturn]] void outOfRange(const std::string& key, const ValueRange& range) const {
        DesignMessage m;
        m.problem = DesignProblem::OutOfRange;
        m.key = key;
        m.expected = DesignExpected::Range;
        m.range = range;
        fail(std::move(m));
    }

    // The value of a required key, or null for an optional one that is absent.
    const Json* find(const Json& object, std::string_view key, const std::string& parent,
                     bool required) const {
        const auto at = object.find(key);
        if (at != object.end()) return &*at;
        // fail never returns, so a required lookup never yields null and `need` can dereference
        // safely.
        if (required) fail(DesignProblem::MissingKey, member(parent, key));
        return nullptr;
    }

    const Json& need(const Json& object, std::string_view key, const std::string& parent) const {
        return *find(object, key, parent, true);
    }

    double number(const Json& value, const std::string& key) const {
        if (!value.is_number()) fail(DesignProblem::WrongType, key, DesignExpected::Number);
        // Whole JSON numbers convert to double here as well as fractional ones.
        const double v = value.get<double>();
        if (!std::isfinite(v)) fail(DesignProblem::NotFinite, key);
        return v;
    }

    double number(const Json& value, const std::string& key, const ValueRange& range) const {
        const double v = number(value, key);
        if (!range.contains(v)) outOfRange(key, range);
        return v;
    }

    double positive(const Json& value, const std::string& key) const {
        const double v = number(value, key);
        // Written as !(v > 0.0), so 0 and negatives are refused.
        if (!(v > 0.0)) fail(DesignProblem::OutOfRange, key, DesignExpected::Positive);
        return v;
    }

    // An array of N numbers, the k-th within ranges[k].
    template <std::size_t N>
    std::array<double, N> numbers(const Json& value, const std::string& key,
                                  const std::array<ValueRange, N>& ranges) const {
        if (!value.is_array()) fail(DesignProblem::WrongType, key, DesignExpected::Numbers, N);
        // The count found is capped to fit a long long before it goes into the message.
        if (value.size() != N)
            fail(DesignProblem::WrongLength, key, DesignExpected::Numbers, N,
                 static_cast<long long>(
                     std::min<std::size_t>(value.size(), std::numeric_limits<long long>::max())));
        std::array<double, N> out{};
        // Each element is checked under its own key, such as "coils.turns[3]", against its own
        // range.
        for (std::size_t k = 0; k < N; ++k) out[k] = number(value[k], indexed(key, k), ranges[k]);
        return out;
    }

    template <std::size_t N>
    std::array<double, N> numbers(const Json& value, const std::string& key,
                                  const ValueRange& range) const {
        std::array<ValueRange, N> ranges;
        ranges.fill(range);
        return numbers<N>(value, key, ranges);
    }

    // A name: a text of at most kMaxNameCharacters characters.
    std::string text(const Json& value, const std::string& key) const {
        if (!value.is_string()) fail(DesignProblem::WrongType, key, DesignExpected::Text);
        std::string out = value.get<std::string>();
        // The limit is on characters as characterCount counts them, not on bytes.
        const std::size_t characters = characterCount(out);
        if (characters > kMaxNameCharacters)
            fail(DesignProblem::TextTooLong, key, DesignExpected::Text, kMaxNameCharacters,
                 static_cast<long long>(characters));
        return out;
    }

    const Json& object(const Json& value, const std::string& key) const {
        if (!value.is_object()) fail(DesignProblem::WrongType, key, DesignExpected::Object);
        return value;
    }

    void version(const Json& root) const {
        const std::string key = "antenna-tuner";
        const Json& value = need(root, key, "");
        if (!value.is_number()) fail(DesignProblem::WrongType, key, DesignExpected::Version);
        const double v = value.get<double>();
        // 1.5, 0 or −1 are refused as not a version at all; a whole number above
        // kDesignFormatVersion is refused as newer.
        if (!(v >= 1.0) || v != std::floor(v))
            fail(DesignProblem::WrongType, key, DesignExpected::Version);
        if (v > kDesignFormatVersion) {
            // A huge version such as 1e300 is reported as the largest long long, since casting it
            // would not fit.
            const double limit = static_cast<double>(std::numeric_limits<long long>::max());
            fail(DesignProblem::NewerVersion, key, DesignExpected::None, 0,
                 v >= limit ? std::numeric_limits<long long>::max() : static_cast<long long>(v));
        }
    }

    // Keys are read in this order, so a missing "coils" is reported before a bad "frequency_mhz".
    // applyTies also runs in write before saving.
    TunerDesign design(const Json& root) const {
        TunerDesign d;
        const Json& coils = object(need(root, "coils", ""), "coils");
        const auto turns = numbers<5>(need(coils, "turns", "coils"), "coils.turns", kTurnsRange);
        const auto diameters =
            numbers<5>(need(coils, "diameter_mm", "coils"), "coils.diameter_mm", kCoilMmRange);
        const auto lengths =
            numbers<5>(need(coils, "length_mm", "coils"), "coils.length_mm", kCoilMmRange);
        for (std::size_t k = 0; k < 5; ++k) d.coils[k] = {turns[k], diameters[k], lengths[k]};
        d.frequencyMhz =
            number(need(root, "frequency_mhz", ""), "frequency_mhz", kFrequencyMhzRange);
        const auto c1 = numbers<2>(need(root, "c1_pf", ""), "c1_pf", kCapacitancePfRange);
        const auto c2 = numbers<2>(need(root, "c2_pf", ""), "c2_pf", kCapacitancePfRange);
        const auto antenna = impedance(need(root, "antenna_ohm", ""), "antenna_ohm");
        d.c1MinPf = c1[0];
        d.c1MaxPf = c1[1];
        d.c2MinPf = c2[0];
        d.c2MaxPf = c2[1];
        d.antennaR = antenna[0];
        d.antennaX = antenna[1];
        applyTies(d);
        return d;
    }

    std::array<double, 2> impedance(const Json& value, const std::string& key) const {
        return numbers<2>(value, key,
                          std::array<ValueRange, 2>{kResistanceOhmRange, kReactanceOhmRange});
    }

    FeedLine line(const Json& value, const std::string& key, double frequencyMhz) const {
        const Json& o = object(value, key);
        FeedLine l;
        if (const Json* cable = find(o, "cable", key, false))
            l.cable = text(*cable, member(key, "cable"));
        l.impedanceOhm = number(need(o, "impedance_ohm", key), member(key, "impedance_ohm"),
                                kLineImpedanceOhmRange);
        l.velocityFactor = number(need(o, "velocity_factor", key), member(key, "velocity_factor"),
                                  kVelocityFactorRange);
        l.lengthM = number(need(o, "length_m", key), member(key, "length_m"), kLineLengthMRange);
        const auto loss = numbers<2>(need(o, "loss_db_per_100m", key),
                                     member(key, "loss_db_per_100m"), kLossConstantRange);
        l.lossK1 = loss[0];
        l.lossK2 = loss[1];
        // The loss of the whole line, as the band analysis computes it.
        const double matchedDb =
            (l.lossK1 * std::sqrt(frequencyMhz) + l.lossK2 * frequencyMhz) * l.lengthM / 100.0;
        // Written as !(<=), so a NaN loss is refused as well.
        if (!(matchedDb <= kMaxLineLossDb)) {
            DesignMessage m;
            m.problem = DesignProblem::LineTooLossy;
            m.key = key;
            m.range = {0.0, kMaxLineLossDb};
            fail(std::move(m));
        }
        return l;
    }

    // `winding` is the design already read; a position's turns are bounded by its coils.
    LoadSpec load(const Json& value, const std::string& key, const TunerDesign& winding) const {
        const Json& o = object(value, key);
        LoadSpec s;
        s.name = text(need(o, "name", key), member(key, "name"));
        s.frequencyMhz =
            number(need(o, "frequency_mhz", key), member(key, "frequency_mhz"), kFrequencyMhzRange);
        const auto antenna = impedance(need(o, "antenna_ohm", key), member(key, "antenna_ohm"));
        s.antennaR = antenna[0];
        s.antennaX = antenna[1];
        if (const Json* l = find(o, "line", key, false))
            s.line = line(*l, member(key, "line"), s.frequencyMhz);
        if (const Json* a = find(o, "antenna", key, false))
            s.antenna = text(*a, member(key, "antenna"));
        // The band switch's position: each coil's turns in circuit, at most
        // the winding's.
        if (const Json* t = find(o, "turns", key, false)) {
            std::array<ValueRange, 5> ranges{};
            // A winding whose coil 2 has 10 turns lets the position's entry 2 range from 0 to 10.
            for (std::size_t k = 0; k < 5; ++k) ranges[k] = {0.0, winding.coils[k].turns};
            s.turns = numbers<5>(*t, member(key, "turns"), ranges);
        }
        return s;
    }

    Ratings ratings(const Json& value) const {
        const std::string key = "ratings";
        const Json& o = object(value, key);
        Ratings r;
        if (const Json* v = find(o, "c1_v", key, false))
            r.c1PeakV = positive(*v, member(key, "c1_v"));
        if (const Json* v = find(o, "c2_v", key, false))
            r.c2PeakV = positive(*v, member(key, "c2_v"));
        if (const Json* v = find(o, "coil_a", key, false))
            r.coilRmsA = positive(*v, member(key, "coil_a"));
        return r;
    }

    // What the design search may change: five coil ranges and optional
    // capacitor choices.
    SearchSpace search(const Json& value) const {
        const std::string key = "search";
        const Json& o = object(value, key);
        SearchSpace space;
        const Json& coils = need(o, "coils", key);
        const std::string coilsKey = member(key, "coils");
        if (!coils.is_array()) fail(DesignProblem::WrongType, coilsKey, DesignExpected::Array);
        if (coils.size() != 5)
            fail(DesignProblem::WrongLength, coilsKey, DesignExpected::Array, 5,
                 static_cast<long long>(std::min<std::size_t>(coils.size(), 1000000)));
        for (std::size_t k = 0; k < 5; ++k) {
            const std::string coilKey = indexed(coilsKey, k);
            const Json& c = object(coils[k], coilKey);
            CoilRange& r = space.coils[k];
            r.from = number(need(c, "from", coilKey), member(coilKey, "from"), kTurnsRange);
            // The lower bound of "to" is this coil's "from", so a range never runs backwards.
            r.to =
                number(need(c, "to", coilKey), member(coilKey, "to"), {r.from, kTurnsRange.high});
            r.step = number(need(c, "step", coilKey), member(coilKey, "step"), {0.5, 1.0});
            // The range admits 0.75, and this exact test refuses it, worded with the same range as
            // any value outside it.
            if (r.step != 0.5 && r.step != 1.0) outOfRange(member(coilKey, "step"), {0.5, 1.0});
            if (const Json* t = find(c, "tapped", coilKey, false)) {
                if (!t->is_boolean())
                    fail(DesignProblem::WrongType, member(coilKey, "tapped"),
                         DesignExpected::Boolean);
                r.tapped = t->get<bool>();
            }
        }
        if (const Json* caps = find(o, "capacitors", key, false)) {
            const std::string capsKey = member(key, "capacitors");
            if (!caps->is_array()) fail(DesignProblem::WrongType, capsKey, DesignExpected::Array);
            // The count is checked before any choice is read, so an over-long list is refused
            // whatever its contents.
            if (caps->size() > kMaxCapacitorChoices)
                fail(DesignProblem::WrongLength, capsKey, DesignExpected::Array,
                     static_cast<long long>(kMaxCapacitorChoices),
                     static_cast<long long>(std::min<std::size_t>(caps->size(), 1000000)));
            for (std::size_t k = 0; k < caps->size(); ++k) {
                const std::string capKey = indexed(capsKey, k);
                const Json& c = object((*caps)[k], capKey);
                const auto c1 = numbers<2>(need(c, "c1_pf", capKey), member(capKey, "c1_pf"),
                                           kCapacitancePfRange);
                const auto c2 = numbers<2>(need(c, "c2_pf", capKey), member(capKey, "c2_pf"),
                                           kCapacitancePfRange);
                space.capacitors.push_back({c1[0], c1[1], c2[0], c2[1]});
            }
        }
        if (const Json* m = find(o, "range_margin_pct", key, false))
            space.rangeMarginPct =
                number(*m, member(key, "range_margin_pct"), kRangeMarginPctRange);
        return space;
    }

    DesignDocument document(const Json& root) const {
        // A text holding an array or a bare number is refused as no design file before any key is
        // looked for.
        if (!root.is_object()) fail(DesignProblem::NotAnObject, "");
        // The version comes before every other key, so a newer file with a layout this reader does
        // not know is reported as newer rather than as missing a key.
        version(root);
        DesignDocument doc;
        doc.design = design(root);
        if (const Json* power = find(root, "power_w", "", false))
            doc.powerW = number(*power, "power_w", kPowerWRange);
        if (const Json* ratings = find(root, "ratings", "", false))
            doc.ratings = this->ratings(*ratings);
        if (const Json* swr = find(root, "swr_target", "", false))
            doc.swrTarget = number(*swr, "swr_target", kSwrTargetRange);
        if (const Json* s = find(root, "search", "", false)) doc.search = search(*s);
        if (const Json* loads = find(root, "loads", "", false)) {
            if (!loads->is_array()) fail(DesignProblem::WrongType, "loads", DesignExpected::Array);
            // Checked before reserve, so the reservation never exceeds kMaxLoads.
            if (loads->size() > kMaxLoads)
                fail(DesignProblem::TooManyLoads, "loads", DesignExpected::None, kMaxLoads,
                     static_cast<long long>(loads->size()));
            doc.loads.reserve(loads->size());
            for (std::size_t k = 0; k < loads->size(); ++k)
                doc.loads.push_back(load((*loads)[k], indexed("loads", k), doc.design));
        }
        return doc;
    }

  private:
    std::string file_;
};

// Writing ---------------------------------------------------------------

// How every text the writer gives begins: what a save's temporary holds
// first.
constexpr std::string_view kWrittenStart = "{\n  \"antenna-tuner\": ";

// Thrown from deep in the Writer with the key path of the bad number. writeDesign turns it into
// std::invalid_argument, and saveDesignFile into a NotFinite message.
struct NotFiniteKey {
    std::string key;
};

class Writer {
  public:
    void raw(std::string_view text) { out_.append(text); }

    void number(double value, const std::string& key) {
        // No partial text escapes: the throw abandons the Writer and its buffer.
        if (!std::isfinite(value)) throw NotFiniteKey{key};
        // "-0" would read back as the integer 0.
        if (value == 0.0 && std::signbit(value))
            out_ += "-0.0";
        else
            out_ += roundTripText(value);
    }

    template <std::size_t N>
    void numbers(const std::array<double, N>& values, const std::string& key) {
        out_ += '[';
        for (std::size_t k = 0; k < N; ++k) {
            if (k > 0) out_ += ", ";
            number(values[k], indexed(key, k));
        }
        out_ += ']';
    }

    void text(const std::string& value) {
        // A compact dump with non-ASCII characters kept as they are; invalid UTF-8 is replaced
        // rather than thrown on, so writing a name never fails.
        out_ += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    // Moves the text out, leaving the Writer's buffer to be reused.
    std::string take() { return std::move(out_); }

  private:
    std::string out_;
};

// Writes each coil range with "tapped" spelled out, the capacitor choices only when there are any,
// and the margin only when it is non-zero. Reader::search takes each of these as optional, so what
// is left out reads back as its default.
void writeSearch(Writer& w, const SearchSpace& space) {
    w.raw(",\n  \"search\": {\"coils\": [");
    for (std::size_t k = 0; k < space.coils.size(); ++k) {
        const CoilRange& r = space.coils[k];
        const std::string key = indexed("search.coils", k);
        w.raw(k == 0 ? "\n    {\"from\": " : ",\n    {\"from\": ");
        w.number(r.from, member(key, "from"));
        w.raw(", \"to\": ");
        w.number(r.to, member(key, "to"));
        w.raw(", \"step\": ");
        w.number(r.step, member(key, "step"));
        w.raw(r.tapped ? ", \"tapped\": true}" : ", \"tapped\": false}");
    }
    w.raw("]");
    if (!space.capacitors.empty()) {
        w.raw(",\n   \"capacitors\": [");
        for (std::size_t k = 0; k < space.capacitors.size(); ++k) {
            const CapacitorChoice& c = space.capacitors[k];
            const std::string key = indexed("search.capacitors", k);
            w.raw(k == 0 ? "{\"c1_pf\": " : ", {\"c1_pf\": ");
            w.numbers(std::array<double, 2>{c.c1MinPf, c.c1MaxPf}, member(key, "c1_pf"));
            w.raw(", \"c2_pf\": ");
            w.numbers(std::array<double, 2>{c.c2MinPf, c.c2MaxPf}, member(key, "c2_pf"));
            w.raw("}");
        }
        w.raw("]");
    }
    if (space.rangeMarginPct != 0.0) {
        w.raw(",\n   \"range_margin_pct\": ");
        w.number(space.rangeMarginPct, "search.range_margin_pct");
    }
    w.raw("}");
}

// Only present ratings are written, joined by ", " after the first. write calls this only where
// some rating is present, so the object is never empty.
void writeRatings(Writer& w, const Ratings& r) {
    w.raw(",\n  \"ratings\": {");
    const char* separator = "";
    auto put = [&](const std::optional<double>& value, const char* name) {
        if (!value) return;
        w.raw(separator);
        w.raw("\"");
        w.raw(name);
        w.raw("\": ");
        w.number(*value, member("ratings", name));
        separator = ", ";
    };
    put(r.c1PeakV, "c1_v");
    put(r.c2PeakV, "c2_v");
    put(r.coilRmsA, "coil_a");
    w.raw("}");
}

// Keys are written in the order the reader reads them. power_w is always written; ratings, search,
// swr_target and each load's antenna, turns and line only where they differ from what the reader
// would assume when they are absent.
std::string write(const DesignDocument& document) {
    TunerDesign d = document.design;
    // Applied to a copy, so the caller's document is left as given.
    applyTies(d);
    Writer w;
    w.raw(kWrittenStart);
    w.raw(std::to_string(kDesignFormatVersion));
    w.raw(",\n  \"coils\": {\n    \"turns\": ");
    std::array<double, 5> turns{}, diameters{}, lengths{};
    for (std::size_t k = 0; k < 5; ++k) {
        turns[k] = d.coils[k].turns;
        diameters[k] = d.coils[k].diameterMm;
        lengths[k] = d.coils[k].lengthMm;
    }
    w.numbers(turns, "coils.turns");
    w.raw(",\n    \"diameter_mm\": ");
    w.numbers(diameters, "coils.diameter_mm");
    w.raw(",\n    \"length_mm\": ");
    w.numbers(lengths, "coils.length_mm");
    w.raw("\n  },\n  \"frequency_mhz\": ");
    w.number(d.frequencyMhz, "frequency_mhz");
    w.raw(",\n  \"c1_pf\": ");
    w.numbers(std::array<double, 2>{d.c1MinPf, d.c1MaxPf}, "c1_pf");
    w.raw(",\n  \"c2_pf\": ");
    w.numbers(std::array<double, 2>{d.c2MinPf, d.c2MaxPf}, "c2_pf");
    w.raw(",\n  \"antenna_ohm\": ");
    w.numbers(std::array<double, 2>{d.antennaR, d.antennaX}, "antenna_ohm");
    w.raw(",\n  \"power_w\": ");
    w.number(document.powerW, "power_w");
    if (document.ratings.any()) writeRatings(w, document.ratings);
    if (document.search) writeSearch(w, *document.search);
    // Bit for bit: a target of -0 or NaN is no default either.
    if (!(document.swrTarget == kDefaultSwrTarget)) {
        w.raw(",\n  \"swr_target\": ");
        w.number(document.swrTarget, "swr_target");
    }
    w.raw(",\n  \"loads\": [");
    for (std::size_t k = 0; k < document.loads.size(); ++k) {
        const LoadSpec& s = document.loads[k];
        const std::string key = indexed("loads", k);
        w.raw(k == 0 ? "\n    {\"name\": " : ",\n    {\"name\": ");
        w.text(s.name);
        w.raw(", \"frequency_mhz\": ");
        w.number(s.frequencyMhz, member(key, "frequency_mhz"));
        w.raw(", \"antenna_ohm\": ");
        w.numbers(std::array<double, 2>{s.antennaR, s.antennaX}, member(key, "antenna_ohm"));
        if (!s.antenna.empty()) {
            w.raw(", \"antenna\": ");
            w.text(s.antenna);
        }
        if (s.turns) {
            w.raw(", \"turns\": ");
            w.numbers(*s.turns, member(key, "turns"));
        }
        if (s.line) {
            const FeedLine& l = *s.line;
            const std::string lineKey = member(key, "line");
            w.raw(",\n     \"line\": {");
            if (!l.cable.empty()) {
                w.raw("\"cable\": ");
                w.text(l.cable);
                w.raw(", ");
            }
            w.raw("\"impedance_ohm\": ");
            w.number(l.impedanceOhm, member(lineKey, "impedance_ohm"));
            w.raw(", \"velocity_factor\": ");
            w.number(l.velocityFactor, member(lineKey, "velocity_factor"));
            w.raw(", \"length_m\": ");
            w.number(l.lengthM, member(lineKey, "length_m"));
            w.raw(", \"loss_db_per_100m\": ");
            w.numbers(std::array<double, 2>{l.lossK1, l.lossK2},
                      member(lineKey, "loss_db_per_100m"));
            w.raw("}");
        }
        w.raw("}");
    }
    // No loads gives "[]" on one line; otherwise the closing bracket goes on its own line.
    w.raw(document.loads.empty() ? "]\n}\n" : "\n  ]\n}\n");
    return w.take();
}

// Saving ----------------------------------------------------------------

// Temporaries of a save are ".NAME.tuner-save-XXXXXXXX" beside the file, X
// a lower-case hex digit; NAME is cut so that the whole stays a valid file
// name.
constexpr std::string_view kTemporaryMark = ".tuner-save-";
// One dot, 200 bytes of name, the 12-byte mark and 8 digits make at most 221 bytes, under the
// common 255-byte limit for a file name.
constexpr std::size_t kTemporaryNameBytes = 200;
// Eight hex digits give 2^32 names per target.
constexpr std::size_t kTemporarySuffixDigits = 8;

std::string temporaryPrefix(const std::filesystem::path& target) {
    std::string name = target.filename().string();
    // Cut by bytes, which is what a file name's length limit counts.
    if (name.size() > kTemporaryNameBytes) name.resize(kTemporaryNameBytes);
    std::string prefix = ".";
    prefix += name;
    prefix += kTemporaryMark;
    return prefix;
}

// Whether `name` is exactly what a save of the target names its temporary.
bool temporaryName(std::string_view name, std::string_view prefix) {
    // Only the exact shape counts: the prefix followed by exactly eight lower-case hex digits. A
    // name with seven digits, an upper-case digit or a longer tail is never taken for a temporary.
    if (name.size() != prefix.size() + kTemporarySuffixDigits || !name.starts_with(prefix))
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A temporary nobody saves into any more holds no lock. One that is empty
// may belong to a save that created it an instant ago and is about to lock
// it; it is left alone for a minute.
constexpr auto kEmptyTemporaryAge = std::chrono::minutes(1);

// Whether the open file `fd` is a save's own leftover: the user's regular
// file with one link, no larger than a design, holding the start of what the
// writer writes (as much of it as was written before the save stopped), or
// empty and older than a minute.
bool leftoverOfASave(int fd) {
    // A file with a second link, another owner, or more bytes than any design is never taken for a
    // leftover, whatever its name.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        st.st_uid != ::geteuid() || st.st_size < 0 ||
        static_cast<std::uintmax_t>(st.st_size) > kMaxDesignFileBytes)
        return false;
    if (st.st_size == 0) {
        // A missing or broken modification time still gives an age, and an age of a minute or less
        // keeps the file.
        const auto age =
            std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtime);
        return age > kEmptyTemporaryAge;
    }
    std::array<char, kWrittenStart.size()> start{};
    // A leftover may hold less than the whole start, so only as many bytes as the file has are
    // compared.
    const std::size_t want =
        std::min<std::size_t>(start.size(), static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < want) {
        // pread reads from a fixed offset, so the file position does not matter. An interrupted
        // read is retried; an error or an early end refuses the file.
        const ssize_t n = ::pread(fd, start.data() + got, want - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    // A temporary holding only "{\n  \"ant" still matches, as the first 8 bytes of kWrittenStart.
    return std::string_view(start.data(), got) == kWrittenStart.substr(0, got);
}

// Deletes leftovers of this target's earlier saves from its folder. A folder that cannot be
// listed, or an error during listing, ends the sweep without a message, since the save goes on
// regardless.
void removeStaleTemporaries(const std::filesystem::path& folder,
                            const std::filesystem::path& target) {
    const std::string prefix = temporaryPrefix(target);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!temporaryName(name, prefix)) continue;
        // O_NOFOLLOW refuses a symbolic link bearing a temporary's name, and O_NONBLOCK keeps a
        // FIFO from blocking the open; such a file is skipped.
        const int fd =
            ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        // The lock first: a save still writing holds it, and what it has
        // written so far need not be checked.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && leftoverOfASave(fd))
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// The file a path names once its symbolic links are followed, whether or not
// that file exists; an error number where the links cannot be followed.
std::variant<std::filesystem::path, int> followLinks(std::filesystem::path path) {
    // The chain is followed by hand because a save must also reach the target of a dangling link,
    // which the system's own resolution would report as missing.
    constexpr int kMostLinks = 40;  // as the system follows them
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            // A missing file, whether at the start or at the end of a chain of links, is where a
            // new file is made.
            if (errno == ENOENT) return path;  // a new file
            return errno;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        // After 40 links followed, the next one is refused as a loop.
        if (hops == kMostLinks) return ELOOP;
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) return ec.value();
        // A relative target is taken from the link's folder: "/a/d.json" pointing to "../b/x.json"
        // becomes "/a/../b/x.json".
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
}

// Loops over short writes, so all of `text` is written or false returns with errno still set for
// the caller.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = design_detail::saveWrite(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The low four bits of each draw from random_device pick one digit.
std::string randomSuffix() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string out;
    for (std::size_t k = 0; k < kTemporarySuffixDigits; ++k) out += kHex[random() & 0x0F];
    return out;
}

// Listed faults have fixed wording. Other uses the system's detail, or "error N" where there is
// none.
std::string faultText(const DesignMessage& m) {
    switch (m.fault) {
        case FileFault::NotFound:
            return "no such file or folder";
        case FileFault::AccessDenied:
            return "permission denied";
        case FileFault::IsAFolder:
            return "it is a folder";
        case FileFault::NotAFile:
            return "not a regular file, but a pipe, a device or a socket";
        case FileFault::DiskFull:
            return "the disk is full";
        case FileFault::ReadOnlyDisk:
            return "the disk is read-only";
        case FileFault::LinkLoop:
            return "its symbolic links lead round in a circle";
        case FileFault::NameTooLong:
            return "the name is too long";
        case FileFault::NotAFolder:
            return "a part of the path is not a folder";
        case FileFault::Other:
            break;
    }
    // Reached by Other and by any fault value the switch does not list.
    return m.detail.empty() ? "error " + std::to_string(m.error) : m.detail;
}

// With low 0 excluded and high 100: "a number above 0 and at most 100"; with 0 included: "a number
// from 0 to 100".
std::string rangeText(const ValueRange& r) {
    return (r.lowIncluded ? "a number from " + limitNumberText(r.low) + " to "
                          : "a number above " + limitNumberText(r.low) + " and at most ") +
           limitNumberText(r.high);
}

}  // namespace

// Every message starts with the file name and ": ", then the wording its problem picks. The key
// paths come as the Reader built them, such as "loads[2].name".
std::string englishText(const DesignMessage& m) {
    std::string out = m.file;
    out += ": ";
    auto expected = [&m]() -> std::string {
        switch (m.expected) {
            case DesignExpected::Number:
                return "a number";
            case DesignExpected::Version:
                return "a whole number from 1 (the format's version)";
            case DesignExpected::Text:
                return "a text in quotes";
            case DesignExpected::Object:
                return "an object ({...})";
            case DesignExpected::Array:
                return "an array ([...])";
            case DesignExpected::Numbers:
                return "an array of " + std::to_string(m.count) + " numbers";
            case DesignExpected::Positive:
                return "a number greater than 0";
            case DesignExpected::Boolean:
                return "true or false";
            case DesignExpected::Range:
                return rangeText(m.range);
            case DesignExpected::None:
                break;
        }
        // Reached for None, which no WrongType, OutOfRange or WrongLength message built here
        // carries.
        return "another value";
    };
    switch (m.problem) {
        case DesignProblem::Unreadable:
            out += "cannot be read (" + faultText(m) + ")";
            break;
        case DesignProblem::TooLarge:
            out += "is larger than " + std::to_string(kMaxDesignFileMiB) +
                   " MiB, too large for a design file";
            break;
        case DesignProblem::Syntax:
            out += "line " + std::to_string(m.line) + ", column " + std::to_string(m.column) +
                   ": not valid JSON (" + m.detail + ")";
            break;
        case DesignProblem::NotAnObject:
            out += "is not a design file: it holds no JSON object ({...})";
            break;
        case DesignProblem::MissingKey:
            out += "the key \"" + m.key + "\" is missing";
            break;
        case DesignProblem::WrongType:
            out += "\"" + m.key + "\" must be " + expected();
            break;
        case DesignProblem::WrongLength:
            out += "\"" + m.key + "\" must be " + expected() + ", not " + std::to_string(m.found);
            break;
        case DesignProblem::NotFinite:
            // An empty key means the parser refused a number beyond double range, reported with
            // its place and text. A key means a value that was read but not finite, as from a
            // save.
            if (m.key.empty())
                out += "line " + std::to_string(m.line) + ", column " + std::to_string(m.column) +
                       ": the number " + m.quoted + " is beyond the range of numbers";
            else
                out += "\"" + m.key + "\" is not a finite number";
            break;
        case DesignProblem::OutOfRange:
            out += "\"" + m.key + "\" must be " + expected();
            break;
        case DesignProblem::NewerVersion:
            out += "is a design file of version " + std::to_string(m.found) +
                   ", newer than this program reads (version " +
                   std::to_string(kDesignFormatVersion) +
                   "); a newer version of the program is needed";
            break;
        case DesignProblem::TooManyLoads:
            out += "\"loads\" holds " + std::to_string(m.found) + " loads, more than the " +
                   std::to_string(m.count) + " a design may hold";
            break;
        case DesignProblem::LineTooLossy:
            out += "\"" + m.key + "\" loses more than " + limitNumberText(m.range.high) +
                   " dB at its load's frequency";
            break;
        case DesignProblem::WriteFailed:
            out += "cannot be saved (" + faultText(m) + ")";
            break;
        case DesignProblem::DuplicateKey:
            out += "line " + std::to_string(m.line) + ": the key \"" + m.key +
                   "\" is given a second time";
            break;
        case DesignProblem::TextTooLong:
            out += "\"" + m.key + "\" has " + std::to_string(m.found) +
                   " characters, more than the " + std::to_string(m.count) + " a name may have";
            break;
    }
    return out;
}

namespace {

// A design from a text; `capped`: a text over kMaxDesignFileBytes is refused
// unread (a save checks its own text whole, to name what is wrong in it).
DesignRead parseText(std::string_view text, std::string_view fileName, bool capped) {
    // Problems are filled into the result's message; a result without a document carries the
    // reason.
    DesignRead result;
    DesignMessage& m = result.message;
    m.file = fileName;
    // Checked before anything is parsed, so an oversized text costs nothing to refuse.
    if (capped && text.size() > kMaxDesignFileBytes) {
        m.problem = DesignProblem::TooLarge;
        return result;
    }
    // The JSON reader takes a NUL byte for the end of the text, so whatever
    // follows one would go unread.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        m.problem = DesignProblem::Syntax;
        m.syntax = SyntaxFault::NulByte;
        m.detail = "a NUL byte";
        std::tie(m.line, m.column) = lineAndColumn(text, nul);
        return result;
    }
    Json root;
    std::size_t read = 0;
    JsonBuilder builder(root, read);
    // Only the begin iterator counts, so `read` tracks the bytes the parser has taken in.
    Json::sax_parse(CountingIterator(text.data(), &read),
                    CountingIterator(text.data() + text.size(), nullptr), &builder);
    // Checked before `failed`: stopping at a repeated key is the builder's own refusal, not a
    // parse error.
    if (builder.duplicate) {
        m.problem = DesignProblem::DuplicateKey;
        m.key = printableText(builder.duplicateKey, kQuotedKeyCharacters);
        // position counts from 1 and lands on the key's closing quote; subtracting 1 gives that
        // quote's offset.
        std::tie(m.line, m.column) = lineAndColumn(text, builder.position - 1);
        return result;
    }
    if (builder.failed) {
        m.problem = builder.overflow ? DesignProblem::NotFinite : DesignProblem::Syntax;
        // A fault before any byte is read is placed at the first byte.
        const std::size_t offset = builder.position > 0 ? builder.position - 1 : 0;
        std::tie(m.line, m.column) = lineAndColumn(text, offset);
        // A number is shown from its first character; the parser stops on its last.
        if (builder.overflow && m.column > builder.words.size())
            m.column -= builder.words.size() - 1;
        if (builder.overflow) {
            m.quoted = printableText(builder.token, kQuotedCharacters);
        } else {
            m.syntax = syntaxFaultOf(builder.words);
            m.detail = printableText(builder.words);
            // An early end has nothing after it to quote.
            if (m.syntax != SyntaxFault::EndOfText) m.quoted = quotedBefore(text, offset);
        }
        return result;
    }
    try {
        // Reached only on a tree the builder accepted; any Fault replaces the message and leaves
        // no document.
        result.document = Reader(fileName).document(root);
    } catch (const Fault& fault) {
        result.message = fault.message;
    }
    return result;
}

}  // namespace

// The text is capped at kMaxDesignFileBytes, as any file read is.
DesignRead parseDesign(std::string_view text, std::string_view fileName) {
    return parseText(text, fileName, true);
}

DesignRead readDesignFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    auto unreadable = [&name](int error, FileFault fault) {
        DesignRead r;
        r.message = fileMessage(DesignProblem::Unreadable, name, error, fault);
        return r;
    };
    // readRegularFile is given the same cap, so an oversized file is refused before parseText sees
    // it.
    const FileText file = readRegularFile(path, kMaxDesignFileBytes);
    switch (file.fault) {
        case FileReadFault::None:
            break;
        case FileReadFault::Unreadable:
            return unreadable(file.error, faultOf(file.error));
        case FileReadFault::IsAFolder:
            return unreadable(EISDIR, FileFault::IsAFolder);
        case FileReadFault::NotAFile:
            // No system error stands behind a pipe, device or socket, so the fault alone words it.
            return unreadable(0, FileFault::NotAFile);
        case FileReadFault::TooLarge: {
            DesignRead r;
            r.message.problem = DesignProblem::TooLarge;
            r.message.file = name;
            return r;
        }
    }
    const std::string& text = file.text;
    return parseDesign(text, name);
}

// The exception names the key path of the first non-finite number, such as
// "loads[0].frequency_mhz".
std::string writeDesign(const DesignDocument& document) {
    try {
        return write(document);
    } catch (const NotFiniteKey& bad) {
        throw std::invalid_argument(bad.key + " is not a finite number");
    }
}

namespace {

// The file a save writes, and what it was before.
struct SaveTarget {
    // Stays the original path where no link was followed.
    std::filesystem::path path;  // the links followed
    // The target's mode as it stood, read only where `exists` is true.
    struct stat existing {};
    bool exists = false;
};

// Where a save of `given` writes, or why it cannot.
std::variant<SaveTarget, DesignMessage> saveTarget(const std::filesystem::path& given) {
    // Checks where a save will land, without writing. A failure of the link chain, a target that
    // is not a regular file, or one the user may not write is returned as a message naming the
    // path as given.
    const std::string name = given.string();
    auto failure = [&name](int error) {
        return fileMessage(DesignProblem::WriteFailed, name, error);
    };
    // A link is saved through: the file it points to is written, and made
    // where it does not exist yet.
    const auto followed = followLinks(given);
    if (const int* error = std::get_if<int>(&followed)) return failure(*error);
    SaveTarget t;
    t.path = std::get<std::filesystem::path>(followed);
    // A failed stat is taken as "does not exist yet", the case followLinks returns for a new file.
    t.exists = ::stat(t.path.c_str(), &t.existing) == 0;
    if (t.exists && !S_ISREG(t.existing.st_mode))
        return fileMessage(
            DesignProblem::WriteFailed, name, 0,
            S_ISDIR(t.existing.st_mode) ? FileFault::IsAFolder : FileFault::NotAFile);
    // A file the user may not write is not replaced, even where the folder
    // would let the rename through.
    if (t.exists && ::access(t.path.c_str(), W_OK) != 0) return failure(errno);
    return t;
}

}  // namespace

// Runs the same checks a save runs on its target, plus the folder test, without writing; it can be
// asked before a save is attempted.
std::optional<DesignMessage> checkSaveTarget(const std::filesystem::path& given) {
    const auto target = saveTarget(given);
    if (const DesignMessage* refused = std::get_if<DesignMessage>(&target)) return *refused;
    const std::filesystem::path& path = std::get<SaveTarget>(target).path;
    // A bare file name lives in the current folder.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // The temporary is made in the folder, and renamed there.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return fileMessage(DesignProblem::WriteFailed, given.string(), errno);
    return std::nullopt;
}

// Writes the document's text, then parses it back uncapped, so a fault in it is named. Next it
// applies the size cap and settles the target. Finally it writes a fresh temporary beside it and
// renames it over the target. The old file is replaced only by a complete, synced text; any
// failure up to the rename leaves the old file as it was and deletes the temporary.
std::optional<DesignMessage> saveDesignFile(const std::filesystem::path& given,
                                            const DesignDocument& document) {
    const std::string name = given.string();
    std::string text;
    try {
        text = write(document);
    } catch (const NotFiniteKey& bad) {
        DesignMessage m;
        m.problem = DesignProblem::NotFinite;
        m.file = name;
        m.key = bad.key;
        return m;
    }
    // What could not be opened again is not saved: a number beyond the
    // limits, a name too long, too many loads; nor, though a design within
    // the limits always fits, a text over the reader's cap.
    if (DesignRead check = parseText(text, name, false); !check.ok()) return check.message;
    // Checked after the parse, so a text that is also faulty is refused for its fault first.
    if (text.size() > kMaxDesignFileBytes) {
        DesignMessage m;
        m.problem = DesignProblem::TooLarge;
        m.file = name;
        return m;
    }
    auto failure = [&name](int error) {
        return fileMessage(DesignProblem::WriteFailed, name, error);
    };
    const auto target = saveTarget(given);
    if (const DesignMessage* refused = std::get_if<DesignMessage>(&target)) return *refused;
    const auto& [path, existing, exists] = std::get<SaveTarget>(target);
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

    // Stale temporaries of this target are cleared before a new one is made.
    removeStaleTemporaries(folder, path);

    const std::string prefix = temporaryPrefix(path);
    std::filesystem::path temporary;
    int fd = -1;
    // O_EXCL makes a name taken by someone else fail with EEXIST, which draws another suffix, up
    // to 64 times. Any other error ends the save at once. The 0666 mode is narrowed by the umask.
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temporary = folder / (prefix + randomSuffix());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) return failure(errno);
    }
    // Sixty-four taken names in a row are reported as EEXIST.
    if (fd < 0) return failure(EEXIST);
    // Held until the rename: a save running beside this one sees that the
    // temporary is in use.
    ::flock(fd, LOCK_EX);

    int error = 0;
    if (!writeAll(fd, text)) error = errno;
    // A replaced file keeps its permission bits; a new one keeps those the umask left.
    if (error == 0 && exists && ::fchmod(fd, existing.st_mode & 07777) != 0) error = errno;
    // The text is on the disk before the rename makes the name point at it.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    // Any failure, the rename's included, deletes the temporary, so the target is never left half
    // written.
    if (error != 0) ::unlink(temporary.c_str());
    ::close(fd);  // after fsync, nothing is left for close to report
    if (error != 0) return failure(error);
    // The new name itself on the disk: best effort.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened skips this step without failing the save, which is already
    // complete.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace tuner
