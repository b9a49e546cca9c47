#pragma once
// A test double behind the entry interface: the 22 texts of the default
// entries, changed by the test or by what the window applies; and the
// session over it, as the main window holds one.

#include <vector>

#include "app/files/design_session.h"
#include "app/files/entry_source.h"
#include "model/entries.h"

namespace tuner::test {

class FakeEntries : public EntrySource {
  public:
    EntryTexts texts = defaultEntryTexts();
    // Every call of applyEntries, in order.
    std::vector<std::vector<EntryChange>> applied;
    int runs = 0;

    EntryTexts entryTexts() const override { return texts; }
    void writeEntries(const std::vector<EntryChange>& changes) override {
        for (const EntryChange& c : changes)
            texts[static_cast<std::size_t>(c.edit)] = c.text.toStdString();
        emit entriesChanged();
    }
    void run() override { ++runs; }
    void applyEntries(const std::vector<EntryChange>& changes) override {
        applied.push_back(changes);
        EntrySource::applyEntries(changes);
    }
    void change(int edit, const std::string& text) {
        texts[static_cast<std::size_t>(edit)] = text;
        emit entriesChanged();
    }
};

// The entries and the one session over them.
struct FakeDesign {
    FakeEntries entries;
    DesignSession session{entries};
};

}  // namespace tuner::test
