#pragma once
// A test double behind the band analysis's entry interface: the 22 texts of
// the default entries, changed by the test or by what the window applies.

#include <vector>

#include "app/bands/entry_source.h"
#include "model/entries.h"

namespace tuner::test {

class FakeEntries : public EntrySource {
  public:
    EntryTexts texts = defaultEntryTexts();
    // Every call of applyEntries, in order.
    std::vector<std::vector<EntryChange>> applied;

    EntryTexts entryTexts() const override { return texts; }
    void applyEntries(const std::vector<EntryChange>& changes) override {
        applied.push_back(changes);
        for (const EntryChange& c : changes)
            texts[static_cast<std::size_t>(c.edit)] = c.text.toStdString();
        emit entriesChanged();
    }
    void change(int edit, const std::string& text) {
        texts[static_cast<std::size_t>(edit)] = text;
        emit entriesChanged();
    }
};

}  // namespace tuner::test
