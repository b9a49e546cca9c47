/*
 * Turns values into the texts the main window's entries take, and builds EntryChange lists from
 * EntryTexts, which is indexed by entry number from 1 to kEntryCount.
 */
#include "app/files/entry_source.h"

#include "common/number_text.h"

namespace tuner {

QString entryText(double value) {
    return QString::fromStdString(numberText(value, 10));
}

std::vector<EntryChange> loadEntryChanges(double frequencyMhz, double r, double x) {
    std::vector<EntryChange> changes;
    const std::pair<const char*, double> values[] = {
        {"frequency", frequencyMhz}, {"antennaR", r}, {"antennaX", x}};
    // Each name goes through entryNamed and its edit is read without a check, so all three names
    // must be known entries.
    for (const auto& [name, value] : values)
        changes.push_back({entryNamed(name)->edit, entryText(value)});
    return changes;
}

std::vector<EntryChange> entryTextsBefore(const std::vector<EntryChange>& changes,
                                          const EntryTexts& texts) {
    std::vector<EntryChange> before;
    for (const EntryChange& change : changes)
        if (change.edit >= 1 && change.edit <= kEntryCount)
            before.push_back({change.edit, QString::fromStdString(
                                               texts[static_cast<std::size_t>(change.edit)])});
    return before;
}

std::vector<EntryChange> allEntries(const EntryTexts& texts) {
    std::vector<EntryChange> changes;
    for (int edit = 1; edit <= kEntryCount; ++edit)
        changes.push_back({edit, QString::fromStdString(texts[static_cast<std::size_t>(edit)])});
    return changes;
}

}  // namespace tuner
