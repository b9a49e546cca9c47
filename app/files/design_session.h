#pragma once
// The one design the windows show: its document (the design as the main
// window's entries hold it, the band analysis's loads, power, ratings, SWR
// target and search space), the file it came from, whether it was changed
// since, and the one undo stack of every edit made in the band analysis.
//
// The main window's entries are no undoable edits: they are read through
// their EntrySource, and count as a change where they differ from what the
// file held when opened or last saved. Everything else of the document is
// changed only here, by the undo stack's steps, and each change is signalled
// on its own, so that every view shows what the session holds.
//
// Every view registered with addView shows the file's name and the
// modified marker in its title: "name.tuner[*] - <its own title>", with the
// file's path as its window file path; without a file, its own title.

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

#include "app/files/entry_source.h"
#include "design/design_file.h"

class QUndoStack;
class QWidget;

namespace tuner {

class DesignSession : public QObject {
    Q_OBJECT

  public:
    explicit DesignSession(EntrySource& entries, QObject* parent = nullptr);
    ~DesignSession() override;

    // A row of the band analysis on show in the main window ("Aplica" of a
    // row): its frequency and antenna at the tuner are the design's, as any
    // typed ones, but the turns in circuit at its switch position (and the
    // lengths that follow them) are shown in the entries in place of the
    // design's winding, which the session keeps aside. The design (what a
    // save writes, what the band analysis computes with) keeps its winding.
    struct ShownRow {
        int row = 0;      // as the table counts, from 1
        QString caption;  // what the matching band says it shows
        // The entries showing the row's circuit instead of the winding: the
        // winding's texts, and the circuit's.
        std::vector<EntryChange> winding;
        std::vector<EntryChange> circuit;

        friend bool operator==(const ShownRow&, const ShownRow&) = default;
    };
    // What one step of the undo stack puts back: the texts of the entries it
    // changed, and the row on show then.
    struct EntriesShown {
        std::vector<EntryChange> texts;
        std::optional<ShownRow> row;
    };

    // The design's entries: the main window's texts, with the winding in
    // place of a row's circuit on show.
    EntryTexts entryTexts() const;
    // The main window's entries as they show.
    EntryTexts shownEntryTexts() const { return entries_.entryTexts(); }
    // The row on show, if any.
    const std::optional<ShownRow>& shownRow() const { return shownRow_; }

    // Writes the texts into the entries and runs there. A row on show ends
    // first: the winding goes back into the entries that showed its circuit
    // (where `changes` write nothing else).
    void applyEntries(const std::vector<EntryChange>& changes);
    // Shows a row: a row on show ends as above, then `changes` (frequency,
    // antenna) and the row's circuit are written, and a run follows.
    void showRow(const std::vector<EntryChange>& changes, const ShownRow& row);
    // What "Aplica" of row `row` (from 0) shows in the main window over the
    // design's entries `design`: the changes (frequency and antenna at the
    // tuner) and the row with its circuit. None, with `why` said, where the
    // row gives no load at the tuner, its switch position does not fit the
    // winding or an entry cannot be read.
    struct RowShow {
        std::vector<EntryChange> changes;
        ShownRow row;
    };
    static std::optional<RowShow> rowShow(const EntryTexts& design, const LoadSpec& load, int row,
                                          QString& why);

    // What undoing a step of `changes` (or of a row's) must put back, taken
    // before the step.
    EntriesShown entriesBefore(const std::vector<EntryChange>& changes) const;
    // Puts back what entriesBefore took, and runs.
    void restoreEntries(const EntriesShown& before);

    // The document. Its design is the one last opened or saved; the entries
    // hold the present one.
    const DesignDocument& document() const { return document_; }
    const std::vector<LoadSpec>& loads() const { return document_.loads; }
    double powerW() const { return document_.powerW; }
    double swrTarget() const { return document_.swrTarget; }
    const Ratings& ratings() const { return document_.ratings; }
    // The search space edited or kept in the design; none: the default
    // space of the present design.
    const std::optional<SearchSpace>& searchSpace() const { return document_.search; }

    // The open file (absolute), or empty.
    QString filePath() const { return file_; }
    // Whether an edit is not saved (the undo stack is off its clean state),
    // or, with a file, an entry's text differs from the file's.
    bool modified() const;
    // Every undoable edit of the document.
    QUndoStack& undoStack() { return *undo_; }

    // The edits the undo stack's steps make: each changes the document and
    // signals what changed. None is a step of its own.
    void setLoad(int row, const LoadSpec& load);
    void insertLoads(int at, const std::vector<LoadSpec>& loads);
    // `rows` ascending, none twice.
    void removeLoads(const std::vector<int>& rows);
    // Loads put back at the places `rows` (ascending) they were removed from.
    void restoreLoads(const std::vector<int>& rows, const std::vector<LoadSpec>& loads);
    void moveLoad(int from, int to);
    void setPower(double watts);
    void setSwrTarget(double swr);
    void setRatings(const Ratings& ratings);
    void setSearchSpace(const std::optional<SearchSpace>& space);
    // A document without loads shows the nine default bands: the band
    // analysis puts them here, as no edit. They go into a file once anything
    // of the band analysis was changed; until then the file keeps none.
    void showDefaultLoads(const std::vector<LoadSpec>& loads);

    // Replaces the document, leaving the entries and the file as they are;
    // nothing to undo, nothing modified.
    void replaceDocument(const DesignDocument& document);
    // Opens a design file: its design into the entries, its document here,
    // nothing to undo, and a run follows. A bad file changes nothing and
    // returns what is wrong.
    std::optional<DesignMessage> open(const QString& path);
    // Why a save failed: the file's message, or the text of the error that
    // ends a run over the entries.
    struct SaveFailure {
        std::optional<DesignMessage> file;
        QString entries;
    };
    // Saves what a run would read from the entries (the entries are left as
    // typed) with the rest of the document, and makes the document
    // unmodified. A failure changes nothing.
    std::optional<SaveFailure> saveTo(const QString& path);

    // Shows the file and the modified marker in the title of `view` from now
    // on; its present title is its own.
    void addView(QWidget& view);

  signals:
    // The main window's entries changed (the design a run reads).
    void designChanged();
    // The loads: one changed, some were inserted, removed or put back, or
    // one moved.
    void loadChanged(int row);
    void loadsInserted(int at, int count);
    void loadsRemoved(const std::vector<int>& rows);
    void loadsRestored(const std::vector<int>& rows);
    void loadMoved(int from, int to);
    void powerChanged(double watts);
    // The SWR target or the ratings.
    void ratingsChanged();
    void searchSpaceChanged();
    // The whole document is new (opened, or replaced); its design is already
    // in the entries, and where a file was opened, the run follows.
    void documentReplaced();
    // A file was opened (after documentReplaced, before the run), or saved.
    void opened(const QString& path);
    void saved(const QString& path);
    void modifiedChanged(bool modified);
    // A row came on show, or the one on show ended (shownRow()).
    void shownRowChanged();

  private:
    void refresh();
    void entriesEdited();
    // Ends the row on show: the winding back where the entries still show
    // its circuit, save those in `keep`.
    void endShownRow(const std::vector<EntryChange>& keep = {});
    void write(const std::vector<EntryChange>& changes);
    void apply(const std::vector<EntryChange>& changes);
    void showIn(QWidget& view, const QString& ownTitle) const;

    EntrySource& entries_;
    QUndoStack* undo_ = nullptr;
    DesignDocument document_;
    QString file_;
    EntryTexts savedTexts_{};    // the entries as the file held them when opened or saved
    bool defaultLoads_ = false;  // the loads are the default bands, shown for none
    bool modified_ = false;
    std::optional<ShownRow> shownRow_;
    bool writing_ = false;  // the session writes into the entries
    EntryTexts lastTexts_;  // the entries as last seen, to tell an edit from a run
    struct View {
        QPointer<QWidget> widget;
        QString ownTitle;
    };
    std::vector<View> views_;
};

}  // namespace tuner
