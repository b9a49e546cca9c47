#pragma once
// What the workbench needs of the main window: the texts of its 22 entries
// (the design a run would read), word when one changes, and a way to set the
// frequency and the antenna impedance, or one entry, and run the calculation
// there. The workbench reads the main window through this alone, so a test
// can put its own behind it.

#include <QObject>

#include "model/entries.h"

namespace tuner {

class TForm1;

class EntrySource : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    virtual EntryTexts entryTexts() const = 0;
    // Writes the frequency (MHz) and the antenna impedance (ohm) into the
    // entries and runs the calculation, as a press of START CALCULE would.
    virtual void applyLoad(double frequencyMhz, double r, double x) = 0;
    // Writes `text` into entry `edit` (1 .. 22) and runs the calculation.
    virtual void applyEntry(int edit, const QString& text) = 0;

  signals:
    void entriesChanged();
};

// The main window's entries (Edit1 .. Edit22) and its START CALCULE.
class FormEntrySource : public EntrySource {
    Q_OBJECT

  public:
    explicit FormEntrySource(TForm1& form);

    EntryTexts entryTexts() const override;
    void applyLoad(double frequencyMhz, double r, double x) override;
    void applyEntry(int edit, const QString& text) override;

  private:
    TForm1& form_;
};

// A value as a text an entry takes: "." and up to 10 significant digits,
// whatever the locale.
QString entryText(double value);

}  // namespace tuner
