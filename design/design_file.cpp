#include "design/design_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace tuner {

namespace {

using Json = nlohmann::json;

// Thrown inside the reader and caught at its top: what is wrong.
struct Fault {
    DesignMessage message;
};

std::string systemReason(int error) {
    return std::generic_category().message(error);
}

std::string indexed(const std::string& key, std::size_t index) {
    std::string out = key;
    out += '[';
    out += std::to_string(index);
    out += ']';
    return out;
}

std::string member(const std::string& parent, std::string_view key) {
    std::string out = parent;
    if (!out.empty()) out += '.';
    out.append(key);
    return out;
}

// Line and column, from 1, of the byte at `offset` (0-based) of `text`.
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column =
        lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return {line, column};
}

// The words after the parser's "[json.exception...] parse error at ...: ".
std::string parserWords(const char* what) {
    std::string_view text(what);
    const std::size_t colon = text.find(": ");
    if (colon != std::string_view::npos) text.remove_prefix(colon + 2);
    return std::string(text);
}

// The parser's value builder, made to stop at the first fault and keep where
// it lies: a number beyond double range as well as a syntax error.
class JsonBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    explicit JsonBuilder(Json& into) : json_sax_dom_parser(into, false) {}

    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& error) {
        failed = true;
        position = at;
        overflow = error.id == 406;
        words = overflow ? token : parserWords(error.what());
        return false;
    }

    bool failed = false;
    bool overflow = false;     // a number beyond double range
    std::size_t position = 0;  // of the last byte read, from 1
    std::string words;         // the parser's description, or the number's text
};

class Reader {
  public:
    explicit Reader(std::string_view file) : file_(file) {}

    [[noreturn]] void fail(DesignProblem problem, const std::string& key,
                           DesignExpected expected = DesignExpected::None, std::size_t count = 0,
                           long long found = 0) const {
        DesignMessage m;
        m.problem = problem;
        m.file = file_;
        m.key = key;
        m.expected = expected;
        m.count = count;
        m.found = found;
        throw Fault{std::move(m)};
    }

    // The value of a required key, or null for an optional one that is absent.
    const Json* find(const Json& object, std::string_view key, const std::string& parent,
                     bool required) const {
        const auto at = object.find(key);
        if (at != object.end()) return &*at;
        if (required) fail(DesignProblem::MissingKey, member(parent, key));
        return nullptr;
    }

    const Json& need(const Json& object, std::string_view key, const std::string& parent) const {
        return *find(object, key, parent, true);
    }

    double number(const Json& value, const std::string& key,
                  DesignExpected range = DesignExpected::Number) const {
        if (!value.is_number()) fail(DesignProblem::WrongType, key, DesignExpected::Number);
        const double v = value.get<double>();
        if (!std::isfinite(v)) fail(DesignProblem::NotFinite, key);
        const bool inRange = range == DesignExpected::Positive      ? v > 0.0
                             : range == DesignExpected::NonNegative ? v >= 0.0
                             : range == DesignExpected::Fraction    ? v > 0.0 && v <= 1.0
                                                                    : true;
        if (!inRange) fail(DesignProblem::OutOfRange, key, range);
        return v;
    }

    template <std::size_t N>
    std::array<double, N> numbers(const Json& value, const std::string& key,
                                  DesignExpected range = DesignExpected::Number) const {
        if (!value.is_array()) fail(DesignProblem::WrongType, key, DesignExpected::Numbers, N);
        if (value.size() != N)
            fail(DesignProblem::WrongLength, key, DesignExpected::Numbers, N,
                 static_cast<long long>(
                     std::min<std::size_t>(value.size(), std::numeric_limits<long long>::max())));
        std::array<double, N> out{};
        for (std::size_t k = 0; k < N; ++k) out[k] = number(value[k], indexed(key, k), range);
        return out;
    }

    std::string text(const Json& value, const std::string& key) const {
        if (!value.is_string()) fail(DesignProblem::WrongType, key, DesignExpected::Text);
        return value.get<std::string>();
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
        if (!(v >= 1.0) || v != std::floor(v))
            fail(DesignProblem::WrongType, key, DesignExpected::Version);
        if (v > kDesignFormatVersion) {
            const double limit = static_cast<double>(std::numeric_limits<long long>::max());
            fail(DesignProblem::NewerVersion, key, DesignExpected::None, 0,
                 v >= limit ? std::numeric_limits<long long>::max() : static_cast<long long>(v));
        }
    }

    TunerDesign design(const Json& root) const {
        TunerDesign d;
        const Json& coils = object(need(root, "coils", ""), "coils");
        const auto turns = numbers<5>(need(coils, "turns", "coils"), "coils.turns");
        const auto diameters = numbers<5>(need(coils, "diameter_mm", "coils"), "coils.diameter_mm");
        const auto lengths = numbers<5>(need(coils, "length_mm", "coils"), "coils.length_mm");
        for (std::size_t k = 0; k < 5; ++k) d.coils[k] = {turns[k], diameters[k], lengths[k]};
        d.frequencyMhz = number(need(root, "frequency_mhz", ""), "frequency_mhz");
        const auto c1 = numbers<2>(need(root, "c1_pf", ""), "c1_pf");
        const auto c2 = numbers<2>(need(root, "c2_pf", ""), "c2_pf");
        const auto antenna = numbers<2>(need(root, "antenna_ohm", ""), "antenna_ohm");
        d.c1MinPf = c1[0];
        d.c1MaxPf = c1[1];
        d.c2MinPf = c2[0];
        d.c2MaxPf = c2[1];
        d.antennaR = antenna[0];
        d.antennaX = antenna[1];
        applyTies(d);
        return d;
    }

    FeedLine line(const Json& value, const std::string& key) const {
        const Json& o = object(value, key);
        FeedLine l;
        if (const Json* cable = find(o, "cable", key, false))
            l.cable = text(*cable, member(key, "cable"));
        l.impedanceOhm = number(need(o, "impedance_ohm", key), member(key, "impedance_ohm"),
                                DesignExpected::Positive);
        l.velocityFactor = number(need(o, "velocity_factor", key), member(key, "velocity_factor"),
                                  DesignExpected::Fraction);
        l.lengthM =
            number(need(o, "length_m", key), member(key, "length_m"), DesignExpected::NonNegative);
        const auto loss = numbers<2>(need(o, "loss_db_per_100m", key),
                                     member(key, "loss_db_per_100m"), DesignExpected::NonNegative);
        l.lossK1 = loss[0];
        l.lossK2 = loss[1];
        return l;
    }

    LoadSpec load(const Json& value, const std::string& key) const {
        const Json& o = object(value, key);
        LoadSpec s;
        s.name = text(need(o, "name", key), member(key, "name"));
        s.frequencyMhz = number(need(o, "frequency_mhz", key), member(key, "frequency_mhz"),
                                DesignExpected::Positive);
        const auto antenna = numbers<2>(need(o, "antenna_ohm", key), member(key, "antenna_ohm"));
        s.antennaR = antenna[0];
        s.antennaX = antenna[1];
        if (const Json* l = find(o, "line", key, false)) s.line = line(*l, member(key, "line"));
        return s;
    }

    DesignDocument document(const Json& root) const {
        if (!root.is_object()) fail(DesignProblem::NotAnObject, "");
        version(root);
        DesignDocument doc;
        doc.design = design(root);
        if (const Json* power = find(root, "power_w", "", false))
            doc.powerW = number(*power, "power_w", DesignExpected::Positive);
        if (const Json* loads = find(root, "loads", "", false)) {
            if (!loads->is_array()) fail(DesignProblem::WrongType, "loads", DesignExpected::Array);
            doc.loads.reserve(loads->size());
            for (std::size_t k = 0; k < loads->size(); ++k)
                doc.loads.push_back(load((*loads)[k], indexed("loads", k)));
        }
        return doc;
    }

  private:
    std::string file_;
};

// Writing ---------------------------------------------------------------

struct NotFiniteKey {
    std::string key;
};

class Writer {
  public:
    void raw(std::string_view text) { out_.append(text); }

    void number(double value, const std::string& key) {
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
        out_ += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    std::string take() { return std::move(out_); }

  private:
    std::string out_;
};

std::string write(const DesignDocument& document) {
    TunerDesign d = document.design;
    applyTies(d);
    Writer w;
    w.raw("{\n  \"antenna-tuner\": ");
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
    w.raw(document.loads.empty() ? "]\n}\n" : "\n  ]\n}\n");
    return w.take();
}

DesignMessage writeFailure(const std::filesystem::path& path, int error) {
    DesignMessage m;
    m.problem = DesignProblem::WriteFailed;
    m.file = path.string();
    m.detail = systemReason(error);
    return m;
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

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
            case DesignExpected::NonNegative:
                return "a number of at least 0";
            case DesignExpected::Fraction:
                return "a number greater than 0 and at most 1";
            case DesignExpected::None:
                break;
        }
        return "another value";
    };
    switch (m.problem) {
        case DesignProblem::Unreadable:
            out += "cannot be read (" + m.detail + ")";
            break;
        case DesignProblem::TooLarge:
            out += "is larger than 1 MiB, too large for a design file";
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
            if (m.key.empty())
                out += "line " + std::to_string(m.line) + ", column " + std::to_string(m.column) +
                       ": the number " + m.detail + " is beyond the range of numbers";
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
        case DesignProblem::WriteFailed:
            out += "cannot be saved (" + m.detail + ")";
            break;
    }
    return out;
}

DesignRead parseDesign(std::string_view text, std::string_view fileName) {
    DesignRead result;
    if (text.size() > kMaxDesignFileBytes) {
        result.message.problem = DesignProblem::TooLarge;
        result.message.file = fileName;
        return result;
    }
    Json root;
    JsonBuilder builder(root);
    Json::sax_parse(text.begin(), text.end(), &builder);
    if (builder.failed) {
        result.message.problem =
            builder.overflow ? DesignProblem::NotFinite : DesignProblem::Syntax;
        result.message.file = fileName;
        const std::size_t offset = builder.position > 0 ? builder.position - 1 : 0;
        std::tie(result.message.line, result.message.column) = lineAndColumn(text, offset);
        // A number is shown from its first character; the parser stops on its last.
        if (builder.overflow && result.message.column > builder.words.size())
            result.message.column -= builder.words.size() - 1;
        result.message.detail = builder.words;
        return result;
    }
    try {
        result.document = Reader(fileName).document(root);
    } catch (const Fault& fault) {
        result.message = fault.message;
    }
    return result;
}

DesignRead readDesignFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    auto unreadable = [&name](std::string reason) {
        DesignRead r;
        r.message.problem = DesignProblem::Unreadable;
        r.message.file = name;
        r.message.detail = std::move(reason);
        return r;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return unreadable(systemReason(EISDIR));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return unreadable(systemReason(errno));
    std::string text;
    char buffer[65536];
    int error = 0;
    while (text.size() <= kMaxDesignFileBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (error != 0) return unreadable(systemReason(error));
    return parseDesign(text, name);
}

std::string writeDesign(const DesignDocument& document) {
    try {
        return write(document);
    } catch (const NotFiniteKey& bad) {
        throw std::invalid_argument(bad.key + " is not a finite number");
    }
}

std::optional<DesignMessage> saveDesignFile(const std::filesystem::path& given,
                                            const DesignDocument& document) {
    std::string text;
    try {
        text = write(document);
    } catch (const NotFiniteKey& bad) {
        DesignMessage m;
        m.problem = DesignProblem::NotFinite;
        m.file = given.string();
        m.key = bad.key;
        return m;
    }
    // A link is saved through: the file it points to is replaced.
    std::error_code ec;
    std::filesystem::path path = given;
    if (std::filesystem::is_symlink(given, ec)) {
        const auto target = std::filesystem::weakly_canonical(given, ec);
        if (!ec) path = target;
    }
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;

    std::random_device random;
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temporary =
            folder / ("." + path.filename().string() + "." + std::to_string(random()) + ".tmp");
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return writeFailure(given, errno);
    }
    if (fd < 0) return writeFailure(given, EEXIST);

    int error = 0;
    if (!writeAll(fd, text)) error = errno;
    if (error == 0 && exists && ::fchmod(fd, existing.st_mode & 07777) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return writeFailure(given, error);
    }
    // The new name itself on the disk: best effort.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace tuner
