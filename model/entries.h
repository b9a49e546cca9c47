#pragma once
// The 22 entries of the window, named once: which entry (Edit1 .. Edit22)
// holds which value of the design, its unit, its default text, the entry
// whose text it takes at every run, and the order in which a run normalises
// them. The window's default texts, the run's reading, the design file and
// the test fixtures all come from this table.

#include <array>
#include <string>
#include <string_view>

#include "common/controls.h"
#include "model/design.h"

namespace tuner {

// Which value of the design an entry holds.
enum class DesignField {
    Turns,
    Diameter,
    Length,
    Frequency,
    C1Min,
    C1Max,
    C2Min,
    C2Max,
    AntennaR,
    AntennaX,
};

struct EntrySpec {
    std::string_view name;  // e.g. "turnsL1", "frequency", "c1Min"
    int edit;               // the window's entry: 7 is Edit7
    DesignField field;
    int coil;                      // 1 .. 5 for a coil's value, else 0
    std::string_view unit;         // "", "mm", "MHz", "pF", "ohm"
    std::string_view defaultText;  // as the window opens
    int tiedTo;                    // the entry whose text a run copies here, or 0
};

constexpr int kEntryCount = 22;

// In entry order: kEntries[k - 1] describes Edit k.
extern const std::array<EntrySpec, kEntryCount> kEntries;

// The entries in the order a run takes them: each is normalised in place,
// or, when it is tied, takes the text of its tie (already normalised).
extern const std::array<int, kEntryCount> kNormaliseOrder;

const EntrySpec& entrySpec(int edit);
// The entry of a name, or null.
const EntrySpec* entryNamed(std::string_view name);

double& designValue(TunerDesign& design, const EntrySpec& entry);
double designValue(const TunerDesign& design, const EntrySpec& entry);

// The texts of the entries, indexed by edit number (texts[0] is unused).
using EntryTexts = std::array<std::string, kEntryCount + 1>;

EntryTexts defaultEntryTexts();

// What a run does to the entries, on texts alone: normalises each in the
// run's order, copies the ties, and returns the design the normalised texts
// show. Throws FloatError (overflow) at the first entry beyond double range;
// the texts before it are already rewritten.
TunerDesign normaliseEntries(EntryTexts& texts);

// The same on the window's controls: every normalised text is written back
// to its entry as soon as it is made, so an error leaves the entries before
// it rewritten and the rest as typed.
TunerDesign normaliseEntries(IControls& controls);

// The texts the window shows for a design after a run: formatFixed(value,
// 6, 2) for every entry, the ties applied.
EntryTexts entryTextsOf(const TunerDesign& design);

// The design as the window holds it once a design file put it into the
// entries and a run read them back: every value rounded to the two decimals
// its entry shows, the ties applied (normaliseEntries over entryTextsOf).
// Whatever shows a design without the window computes with this, so that
// both give the same figures for the same file. Throws FloatError (overflow)
// only for values no entry can show (about 1.75e308 and beyond).
TunerDesign asEntriesShow(const TunerDesign& design);

}  // namespace tuner
