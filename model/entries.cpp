/*
 * Maps the window's text entries onto the fields of a TunerDesign and back. kEntries gives each
 * entry its name, edit number, field, coil, default text and the entry it is tied to. designValue
 * turns one spec into a reference to its field, so one table drives both reading and writing.
 * Normalising walks the entries in kNormaliseOrder, so a tied entry is filled after the entry it
 * follows. entryTextsOf goes the other way, applying the ties before formatting each field.
 */
#include "model/entries.h"

#include "entry/entry.h"

namespace tuner {

namespace {

using F = DesignField;

}  // namespace

// Edit numbers run from 1 to 22 in table order, which entrySpec relies on. The entries whose last
// value is nonzero (14, 15 and 21) follow entry 6 or entry 20, as applyTies does.
const std::array<EntrySpec, kEntryCount> kEntries = {{
    {"turnsL1", 1, F::Turns, 1, "", "4", 0},
    {"turnsL2", 2, F::Turns, 2, "", "3", 0},
    {"turnsL3", 3, F::Turns, 3, "", "7", 0},
    {"turnsL4", 4, F::Turns, 4, "", "4", 0},
    {"turnsL5", 5, F::Turns, 5, "", "0", 0},
    {"diameterL1", 6, F::Diameter, 1, "mm", "50", 0},
    {"frequency", 7, F::Frequency, 0, "MHz", "14.25", 0},
    {"c1Min", 8, F::C1Min, 0, "pF", "50", 0},
    {"c1Max", 9, F::C1Max, 0, "pF", "1000", 0},
    {"c2Min", 10, F::C2Min, 0, "pF", "25", 0},
    {"c2Max", 11, F::C2Max, 0, "pF", "320", 0},
    {"antennaR", 12, F::AntennaR, 0, "ohm", "200", 0},
    {"antennaX", 13, F::AntennaX, 0, "ohm", "0", 0},
    {"diameterL2", 14, F::Diameter, 2, "mm", "50", 6},
    {"diameterL3", 15, F::Diameter, 3, "mm", "50", 6},
    {"diameterL4", 16, F::Diameter, 4, "mm", "60", 0},
    {"diameterL5", 17, F::Diameter, 5, "mm", "25", 0},
    {"lengthL1", 18, F::Length, 1, "mm", "27", 0},
    {"lengthL2", 19, F::Length, 2, "mm", "20", 0},
    {"lengthL3", 20, F::Length, 3, "mm", "47", 0},
    {"lengthL4", 21, F::Length, 4, "mm", "47", 20},
    {"lengthL5", 22, F::Length, 5, "mm", "0", 0},
}};

// The turns, then frequency, ranges and antenna, then L1's diameter, which
// L2 and L3 take, then the other diameters and the lengths, L4 taking L3's.
const std::array<int, kEntryCount> kNormaliseOrder = {1,  2, 3,  4,  5,  7,  8,  9,  10, 11, 12,
                                                      13, 6, 14, 15, 16, 17, 18, 19, 20, 21, 22};

// Expects edit from 1 to kEntryCount, since it indexes the table at edit - 1.
const EntrySpec& entrySpec(int edit) {
    return kEntries[static_cast<std::size_t>(edit - 1)];
}

// Searches by exact name and returns nullptr for a name no entry has.
const EntrySpec* entryNamed(std::string_view name) {
    for (const EntrySpec& e : kEntries)
        if (e.name == name) return &e;
    return nullptr;
}

double& designValue(TunerDesign& d, const EntrySpec& e) {
    // Entries without a coil (coil 0) still bind coils[0] here, only so that the index never goes
    // negative; their fields never return it.
    CoilGeometry& coil = d.coils[static_cast<std::size_t>(e.coil > 0 ? e.coil - 1 : 0)];
    switch (e.field) {
        case F::Turns:
            return coil.turns;
        case F::Diameter:
            return coil.diameterMm;
        case F::Length:
            return coil.lengthMm;
        case F::Frequency:
            return d.frequencyMhz;
        case F::C1Min:
            return d.c1MinPf;
        case F::C1Max:
            return d.c1MaxPf;
        case F::C2Min:
            return d.c2MinPf;
        case F::C2Max:
            return d.c2MaxPf;
        case F::AntennaR:
            return d.antennaR;
        case F::AntennaX:
            // AntennaX breaks out to the return below, which also serves any field value not named
            // in the switch.
            break;
    }
    return d.antennaX;
}

double designValue(const TunerDesign& d, const EntrySpec& e) {
    // Uses the mutable overload only to read; nothing is written through the reference.
    return designValue(const_cast<TunerDesign&>(d), e);
}

EntryTexts defaultEntryTexts() {
    EntryTexts texts;
    // Texts are indexed by the edit number itself, not by edit - 1 as kEntries is, so slot 0 is
    // left as constructed.
    for (const EntrySpec& e : kEntries) texts[static_cast<std::size_t>(e.edit)] = e.defaultText;
    return texts;
}

namespace {

// The run's pass over the entries: read(edit) gives an entry's text,
// write(edit, text) replaces it. Every text is parsed once: normalising it
// gives both the text shown and the value the run uses.
template <typename Read, typename Write>
TunerDesign normaliseWith(Read read, Write write) {
    TunerDesign design;
    for (int edit : kNormaliseOrder) {
        const EntrySpec& e = entrySpec(edit);
        // A tied entry ignores its own text and takes the text and value of the entry it follows,
        // which kNormaliseOrder has already normalised. For example, once diameterL1 is normalised
        // to 50, diameterL2 shows that text and gets 50 whatever was typed in it.
        if (e.tiedTo != 0) {
            write(edit, read(e.tiedTo));
            designValue(design, e) = designValue(design, entrySpec(e.tiedTo));
            continue;
        }
        NormalisedEntry n = normaliseEntry(read(edit));
        designValue(design, e) = n.value;
        write(edit, std::move(n.text));
    }
    return design;
}

}  // namespace

TunerDesign normaliseEntries(EntryTexts& texts) {
    return normaliseWith(
        [&texts](int edit) -> std::string { return texts[static_cast<std::size_t>(edit)]; },
        [&texts](int edit, std::string text) {
            texts[static_cast<std::size_t>(edit)] = std::move(text);
        });
}

TunerDesign normaliseEntries(IControls& controls) {
    return normaliseWith(
        [&controls](int edit) { return controls.entryText(edit); },
        [&controls](int edit, const std::string& text) { controls.setEntryText(edit, text); });
}

EntryTexts entryTextsOf(const TunerDesign& design) {
    // The ties are applied first, so tied entries show the value of the entry they follow rather
    // than the design's own.
    TunerDesign tied = design;
    applyTies(tied);
    EntryTexts texts;
    for (const EntrySpec& e : kEntries)
        texts[static_cast<std::size_t>(e.edit)] = formatFixed(designValue(tied, e), 6, 2);
    return texts;
}

TunerDesign asEntriesShow(const TunerDesign& design) {
    // Makes a round trip through the entries' text, so the design holds the values a run would
    // read back from what the entries show.
    EntryTexts texts = entryTextsOf(design);
    return normaliseEntries(texts);
}

}  // namespace tuner
