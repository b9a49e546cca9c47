// The named entries: the table against the window's run, and a text parsed
// once giving both what is shown and what is used.

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

#include "common/fp.h"
#include "entry/entry.h"
#include "model/entries.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fixtures.h"
#include "tests/support/matchers.h"
#include "tests/support/recording_canvas.h"

namespace tuner::test {
namespace {

// The texts the window's entries open with, Edit1 .. Edit22, written out
// here once: the window, the fixtures and the design file take them from
// the table.
constexpr const char* kWindowDefaults[kEntryCount + 1] = {
    nullptr, "4", "3",  "7",  "4",  "0",  "50", "14.25", "50", "1000", "25", "320",
    "200",   "0", "50", "50", "60", "25", "27", "20",    "47", "47",   "0"};

TEST(EntryTable, NamesEveryEntryOnceWithTheWindowsDefaults) {
    std::set<std::string_view> names;
    std::set<int> order(kNormaliseOrder.begin(), kNormaliseOrder.end());
    for (int edit = 1; edit <= kEntryCount; ++edit) {
        const EntrySpec& e = entrySpec(edit);
        EXPECT_EQ(e.edit, edit);
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_EQ(entryNamed(e.name), &e);
        EXPECT_EQ(std::string(e.defaultText),
                  tuner::defaultEntryTexts()[static_cast<std::size_t>(edit)]);
        EXPECT_EQ(std::string(e.defaultText), FakeControls().entries.at(edit)) << e.name;
        EXPECT_EQ(e.defaultText, kWindowDefaults[edit]) << e.name;
    }
    EXPECT_EQ(order.size(), static_cast<std::size_t>(kEntryCount));
    EXPECT_EQ(entryNamed("nonsense"), nullptr);
    // A tie comes after the entry it copies.
    for (std::size_t i = 0; i < kNormaliseOrder.size(); ++i) {
        const EntrySpec& e = entrySpec(kNormaliseOrder[i]);
        if (e.tiedTo == 0) continue;
        const auto* tie = std::find(kNormaliseOrder.begin(), kNormaliseOrder.end(), e.tiedTo);
        EXPECT_LT(static_cast<std::size_t>(tie - kNormaliseOrder.begin()), i) << e.name;
    }
}

TEST(EntryTable, DefaultTextsGiveTheDefaultDesign) {
    EntryTexts texts = tuner::defaultEntryTexts();
    EXPECT_EQ(normaliseEntries(texts), defaultDesign());
    EXPECT_EQ(texts, entryTextsOf(defaultDesign()));
}

// The entries after the texts-only pass equal the window's entries after a
// run's reading, for typed texts with ties that disagree, commas, letters.
TEST(EntryTable, TextsPassEqualsTheRunsReading) {
    const std::map<int, std::string> typed = {
        {1, "12,5"}, {6, " 3.14159 "}, {7, "7.1abc"}, {14, "999"}, {15, "x"},
        {20, "-47"}, {21, "1"},        {13, "-1e3"},  {9, "4.5µ"},
    };
    FakeControls controls;
    EntryTexts texts = tuner::defaultEntryTexts();
    for (const auto& [edit, text] : typed) {
        controls.entries[edit] = text;
        texts[static_cast<std::size_t>(edit)] = text;
    }
    const TunerDesign fromTexts = normaliseEntries(texts);
    const TunerDesign fromControls = normaliseEntries(controls);
    EXPECT_EQ(fromTexts, fromControls);
    for (int edit = 1; edit <= kEntryCount; ++edit) {
        EXPECT_EQ(texts[static_cast<std::size_t>(edit)], controls.entries.at(edit));
        // The values used are the values shown.
        EXPECT_EQ(designValue(fromTexts, entrySpec(edit)),
                  entryValue(texts[static_cast<std::size_t>(edit)]))
            << entrySpec(edit).name;
    }
    EXPECT_EQ(fromTexts.coils[1].diameterMm, fromTexts.coils[0].diameterMm);
    EXPECT_EQ(fromTexts.coils[3].lengthMm, -47.0);
}

TEST(EntryTable, AnOverflowLeavesTheEntriesBeforeItRewritten) {
    FakeControls controls;
    controls.entries[3] = " 7 ";
    controls.entries[7] = "1e999";
    controls.entries[12] = "200,5";
    EXPECT_THAT([&] { normaliseEntries(controls); }, ThrowsFloatError(FloatError::Kind::Overflow));
    EXPECT_EQ(controls.entries.at(3), "  7.00");  // before the frequency in the order
    EXPECT_EQ(controls.entries.at(7), "1e999");
    EXPECT_EQ(controls.entries.at(12), "200,5");  // after it
}

TEST(NormaliseEntry, GivesConversiesTextAndTheValueReadBack) {
    for (const char* typed : {"14.25", "1,5", "-0", "abc", "1e300", "0.004999", "3.55°"}) {
        const NormalisedEntry n = normaliseEntry(typed);
        EXPECT_EQ(n.text, conversie(typed)) << typed;
        EXPECT_EQ(n.value, entryValue(n.text)) << typed;
    }
}

}  // namespace
}  // namespace tuner::test
