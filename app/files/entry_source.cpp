#include "app/files/entry_source.h"

#include <charconv>

namespace tuner {

QString entryText(double value) {
    char buffer[40];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    return QString::fromLatin1(buffer, static_cast<int>(r.ptr - buffer));
}

std::vector<EntryChange> loadEntryChanges(double frequencyMhz, double r, double x) {
    std::vector<EntryChange> changes;
    const std::pair<const char*, double> values[] = {
        {"frequency", frequencyMhz}, {"antennaR", r}, {"antennaX", x}};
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
