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

  private:
    TForm1& form_;
    std::array<QLineEdit*, kEntryCount + 1> edits_{};  // [1] .. [22]
};

}  // namespace tuner
