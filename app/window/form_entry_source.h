#pragma once
// The main window's entries (Edit1 .. Edit22) and its START CALCULE behind
// EntrySource. The design's session, its files and the band analysis read
// and write the entries through it alone; it takes the entries from the
// window's controls (QtControls), which find them by name once.

#include <QLineEdit>
#include <array>

#include "app/files/entry_source.h"

namespace tuner {

class QtControls;
class TForm1;

class FormEntrySource : public EntrySource {
    Q_OBJECT

  public:
    FormEntrySource(TForm1& form, const QtControls& controls);

    EntryTexts entryTexts() const override;
    void writeEntries(const std::vector<EntryChange>& changes) override;
    void run() override;

    // After a run over the texts `typed`: every entry whose text the run
    // read as something other than the one number it is not (entryReading)
    // is marked, with a tip saying what was read and what was ignored, until
    // its text changes again. An entry read as one number keeps its look.
    void markReadings(const EntryTexts& typed);
    // The tip of a marked entry (1 .. 22); empty where it is not marked.
    QString readingTip(int edit) const;

  private:
    void unmark(int edit);

    TForm1& form_;
    std::array<QLineEdit*, kEntryCount + 1> edits_{};  // [1] .. [22]
    std::array<bool, kEntryCount + 1> marked_{};
    std::array<QString, kEntryCount + 1> ownTips_{};
};

}  // namespace tuner
