#pragma once
// The main window as the design's session and the band analysis see it: the
// texts of its 22 entries (the design a run would read), word when one
// changes, a way to write some of them (a design file's, the frequency and
// the antenna impedance, the link's turns, or the texts they had before) and
// its START CALCULE. Everything outside the window reaches the entries
// through this alone, so a test can put its own behind it.

#include <QObject>
#include <QString>
#include <vector>

#include "model/entries.h"

namespace tuner {

// One entry's new text.
struct EntryChange {
    int edit = 0;  // 1 .. 22
    QString text;

    friend bool operator==(const EntryChange&, const EntryChange&) = default;
};

class EntrySource : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    virtual EntryTexts entryTexts() const = 0;
    // Writes each text into its entry (1 .. 22); runs nothing.
    virtual void writeEntries(const std::vector<EntryChange>& changes) = 0;
    // Runs the calculation, as a press of START CALCULE does.
    virtual void run() = 0;
    // Writes the texts and runs.
    virtual void applyEntries(const std::vector<EntryChange>& changes) {
        writeEntries(changes);
        run();
    }

  signals:
    void entriesChanged();
};

// A value as a text an entry takes: "." and up to 10 significant digits,
// whatever the locale.
QString entryText(double value);

// The frequency (MHz) and the antenna impedance (ohm) as entry texts.
std::vector<EntryChange> loadEntryChanges(double frequencyMhz, double r, double x);
// The entries of `changes` as `texts` holds them: what undoes the changes.
std::vector<EntryChange> entryTextsBefore(const std::vector<EntryChange>& changes,
                                          const EntryTexts& texts);
// Every entry of `texts` (1 .. 22) as a change.
std::vector<EntryChange> allEntries(const EntryTexts& texts);

}  // namespace tuner
