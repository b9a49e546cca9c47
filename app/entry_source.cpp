/*
 * Connects the main window's entry boxes to the rest of the program. It finds the boxes by object
 * name, forwards their edits as entriesChanged, reads and writes their texts, and runs the
 * calculation. It also builds the change lists for a load's frequency and impedance, and the
 * earlier texts of the entries a change list touches.
 */
#include "app/entry_source.h"

#include <QLineEdit>
#include <charconv>

#include "app/form1.h"

namespace tuner {

namespace {

// Finds the box by object name, so edit 3 looks for "Edit3". A missing box gives null, and each
// caller in this file skips it.
QLineEdit* entryOf(const QWidget& form, int edit) {
    return form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(edit));
}

}  // namespace

// std::to_chars ignores the locale, so the decimal point is always ".". The general format keeps
// 10 significant digits, so 1.0/3 becomes "0.3333333333" and 3.5 becomes "3.5".
QString entryText(double value) {
    char buffer[40];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    return QString::fromLatin1(buffer, static_cast<int>(r.ptr - buffer));
}

FormEntrySource::FormEntrySource(TForm1& form) : EntrySource(&form), form_(form) {
    for (int edit = 1; edit <= kEntryCount; ++edit)
        if (QLineEdit* e = entryOf(form_, edit))
            connect(e, &QLineEdit::textChanged, this, &EntrySource::entriesChanged);
}

EntryTexts FormEntrySource::entryTexts() const {
    EntryTexts texts;
    for (int edit = 1; edit <= kEntryCount; ++edit)
        if (const QLineEdit* e = entryOf(form_, edit))
            texts[static_cast<std::size_t>(edit)] = e->text().toStdString();
    return texts;
}

void FormEntrySource::applyEntries(const std::vector<EntryChange>& changes) {
    for (const EntryChange& change : changes)
        if (QLineEdit* e = entryOf(form_, change.edit)) e->setText(change.text);
    // The calculation runs once, after all the changes are written, not after each one.
    form_.Button1Click();
}

std::vector<EntryChange> loadEntryChanges(double frequencyMhz, double r, double x) {
    std::vector<EntryChange> changes;
    const std::pair<const char*, double> values[] = {
        {"frequency", frequencyMhz}, {"antennaR", r}, {"antennaX", x}};
    for (const auto& [name, value] : values)
        changes.push_back({entryNamed(name)->edit, entryText(value)});
    return changes;
}

// Skips edits outside 1 to kEntryCount, so the result can be shorter than the list of changes.
std::vector<EntryChange> entryTextsBefore(const std::vector<EntryChange>& changes,
                                          const EntryTexts& texts) {
    std::vector<EntryChange> before;
    for (const EntryChange& change : changes)
        if (change.edit >= 1 && change.edit <= kEntryCount)
            before.push_back({change.edit, QString::fromStdString(
                                               texts[static_cast<std::size_t>(change.edit)])});
    return before;
}

}  // namespace tuner
