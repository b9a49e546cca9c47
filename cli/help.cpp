/*
 * Builds the `--help` text: a usage line, a one-line description, then a two-column list of the
 * options and of the design-file argument. Every name is padded to one column width: the longest
 * name plus one, capped at 50. Each description is wrapped at blanks so that no line passes 79
 * characters, and its later lines are indented under the description column. Widths count UTF-8
 * characters rather than bytes, so a translated text lines up. All wording comes from the
 * translator under "CommandLine".
 */
#include "cli/help.h"

#include <algorithm>
#include <vector>

namespace tuner {

namespace {

// Characters, not bytes: a UTF-8 translation wraps as its reader sees it.
std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // A byte counts unless it is a UTF-8 continuation byte (10xxxxxx), so a two-byte letter
        // counts once.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// `text` padded with blanks to `width` characters.
std::string padded(std::string text, std::size_t width) {
    const std::size_t n = characters(text);
    // A name as wide as the column or wider comes back unchanged and pushes its description to the
    // right.
    if (n < width) text.append(width - n, ' ');
    return text;
}

// The byte where the character after the one at `at` starts.
std::size_t nextCharacter(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

// One entry of the list: `names` in a column `width` wide, then
// `description` wrapped at blanks into lines of at most 79 characters in all
// (a word longer than a line is cut).
std::string entry(std::string_view names, std::size_t width, std::string_view description) {
    // Room for the description after the two-blank indent, the name column and one blank; the
    // width cap of 50 keeps this at 26 or more.
    const std::size_t room = 79 - (2 + width + 1);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < description.size()) {
        std::size_t end = start;
        std::size_t count = 0;
        std::size_t lastBlank = std::string_view::npos;
        // A line ends at `room` characters, at a newline or at the end of the text.
        while (end < description.size() && count < room) {
            if (description[end] == '\n') break;
            if (description[end] == ' ') lastBlank = end;
            end = nextCharacter(description, end);
            ++count;
        }
        std::size_t next = end;
        // The cut fell inside a word, so the line goes back to its last blank; a word with no
        // blank before it is cut at `room` characters.
        if (end < description.size() && description[end] != '\n' && description[end] != ' ' &&
            lastBlank != std::string_view::npos) {
            end = lastBlank;  // the word that does not fit goes on the next line
            next = lastBlank;
        }
        lines.push_back(description.substr(start, end - start));
        start = next;
        // Only the single blank or newline at the break is dropped; a second one would start the
        // next line.
        if (start < description.size() && (description[start] == ' ' || description[start] == '\n'))
            ++start;
    }
    // An empty description still gives the names their line.
    if (lines.empty()) lines.push_back({});
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        out += "  ";
        // Only the first line carries the names; the later lines leave the column blank.
        out += padded(k == 0 ? std::string(names) : std::string(), width);
        out += ' ';
        out += lines[k];
        out += '\n';
    }
    return out;
}

}  // namespace

std::string designFileName(const Translator& tr) {
    return tr.translate("CommandLine", "FISIER.tuner");
}

std::string optionValueName(const Translator& tr, std::string_view name) {
    // Options that take a design show the translated file name, while "write" shows a fixed name.
    if (name == "table" || name == "coverage" || name == "optimize") return designFileName(tr);
    if (name == "frequency") return "MHz";
    if (name == "swr-target") return "SWR";
    if (name == "write") return "OUT.tuner";
    return {};
}

std::string helpText(const Translator& tr, std::string_view program) {
    struct Listed {
        std::string names;
        std::string description;
    };
    const auto valued = [&tr](const char* name, std::string description) {
        return Listed{"--" + std::string(name) + " <" + optionValueName(tr, name) + ">",
                      std::move(description)};
    };
    const std::vector<Listed> options = {
        {"-h, --help, -?", tr.translate("CommandLine", "Afiseaza optiunile si iese.")},
        {"-v, --version", tr.translate("CommandLine", "Afiseaza versiunea programului si iese.")},
        valued("table", tr.translate("CommandLine",
                                     "Tipareste tabelul sarcinilor proiectului (CSV) si iese.")),
        valued("coverage",
               tr.translate("CommandLine",
                            "Tipareste harta impedantelor adaptabile ale proiectului (CSV) si "
                            "iese.")),
        valued("optimize",
               tr.translate("CommandLine",
                            "Cauta infasurarea si prizele comutatorului de benzi care adapteaza "
                            "cele mai multe antene ale proiectului; tipareste proiectele (CSV) si "
                            "iese.")),
        valued("frequency", tr.translate("CommandLine",
                                         "Cu --coverage: frecventa hartii in MHz (implicit cea a "
                                         "proiectului).")),
        valued("swr-target",
               tr.translate("CommandLine",
                            "Cu --table, --coverage sau --optimize: SWR-ul pana la care o sarcina "
                            "conteaza adaptata, de la 1.01 la 3 (implicit cel al proiectului, "
                            "altfel 1.5).")),
        valued("write", tr.translate("CommandLine",
                                     "Cu --optimize: scrie primul proiect gasit in acest fisier.")),
    };
    std::size_t width = 0;
    for (const Listed& o : options) width = std::max(width, characters(o.names));
    // With the untranslated names, "--optimize <FISIER.tuner>" is the longest at 25 characters, so
    // width is 26 and each description line has 50 characters of room.
    width = std::min<std::size_t>(width + 1, 50);

    const std::string file = designFileName(tr);
    std::string text =
        fill(tr.translate("CommandLine", "Utilizare: %1 [optiuni] [%2]"), {program, file});
    text += '\n';
    text += tr.translate("CommandLine", "Calculator pentru un tuner de antena HF.");
    text += "\n\n";
    text += tr.translate("CommandLine", "Optiuni:");
    text += '\n';
    for (const Listed& o : options) text += entry(o.names, width, o.description);
    text += '\n';
    text += tr.translate("CommandLine", "Argumente:");
    text += '\n';
    // The argument uses the options' width, so its description lines up with theirs.
    text += entry(file, width, tr.translate("CommandLine", "Proiectul deschis in fereastra."));
    return text;
}

}  // namespace tuner
