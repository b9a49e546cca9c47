#pragma once
// The main window as the band analysis sees it: its entries and its
// START CALCULE behind EntrySource. The one place outside the window that
// reaches the entries by their names.

#include "app/bands/entry_source.h"

namespace tuner {

class TForm1;

// The main window's entries (Edit1 .. Edit22) and its START CALCULE.
class FormEntrySource : public EntrySource {
    Q_OBJECT

  public:
    explicit FormEntrySource(TForm1& form);

    EntryTexts entryTexts() const override;
    void applyEntries(const std::vector<EntryChange>& changes) override;

  private:
    TForm1& form_;
};

}  // namespace tuner
